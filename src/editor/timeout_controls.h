#pragma once

#include <QObject>

class EditorFrame;
class GuiPage;

/// The slider, the "-1" box and Fast Boot, which share the field `timeout`. Only that field's text is saved.
class TimeoutControls : public QObject {
public:
    explicit TimeoutControls(EditorFrame& window);

    /// Sets the slider and the "-1" box by the field's text, and leaves the text as it is.
    void followText();

private:
    void CheckBox11_Action(bool checked);
    void fastboot_Action(bool checked);
    void updateEnabling();
    void slideIn();
    void slideOut();

    EditorFrame& m_window;
    const GuiPage& m_page;
    /// The text from before "-1" was checked, and from before Fast Boot was.
    QString m_timeout2;
    QString m_timeout3;
};
