#include "editor/timeout_controls.h"

#include "controls/animation.h"
#include "controls/event_watch.h"
#include "pages/editor_frame.h"
#include "plist/value_text.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr auto noTimeout = "-1";

} // namespace

TimeoutControls::TimeoutControls(EditorFrame& window) : QObject(&window), m_window(window), m_page(window.pages.gui)
{
    connect(m_page.Slider1, &QSlider::valueChanged, this,
            [this](int seconds) { m_page.timeout->setText(QString::number(seconds)); });
    connect(m_page.CheckBox11, &QCheckBox::toggled, this, &TimeoutControls::CheckBox11_Action);
    connect(m_page.fastboot, &QCheckBox::toggled, this, &TimeoutControls::fastboot_Action);
    connect(m_page.timeout, &QLineEdit::editingFinished, this, [this] {
        if (m_page.timeout->isModified())
            followText();
    });
    connect(window.Panel, &QStackedWidget::currentChanged, this, &TimeoutControls::updateEnabling);
    updateEnabling();

    // The field shows whenever it has the focus, so that nobody types into it unawares.
    onEvent(m_page.Slider1, QEvent::Enter, [this] { slideIn(); });
    onEvent(m_page.timeout, QEvent::FocusIn, [this] { slideIn(); });
    onEvent(m_page.Slider1, QEvent::Leave, [this] { slideOut(); });
    onEvent(m_page.timeout, QEvent::FocusOut, [this] { slideOut(); });
}

void TimeoutControls::followText()
{
    const QString text = m_page.timeout->text();
    if (text == noTimeout)
        return m_page.CheckBox11->setChecked(true);
    const QSignalBlocker keepText(m_page.Slider1);
    m_page.Slider1->setValue(
        int(std::clamp<qint64>(leadingInteger(text, Fraction::Cut), 0, m_page.Slider1->maximum())));
}

void TimeoutControls::CheckBox11_Action(bool checked)
{
    if (checked)
        m_timeout2 = m_page.timeout->text();
    const QString earlier = m_timeout2 == noTimeout ? QString::number(m_page.Slider1->value()) : m_timeout2;
    m_page.timeout->setText(checked ? noTimeout : earlier);
    updateEnabling();
}

void TimeoutControls::fastboot_Action(bool checked)
{
    if (checked)
        m_timeout3 = m_page.timeout->text();
    m_page.timeout->setText(checked ? QString() : m_timeout3);
    // A timeout that was loaded along with Fast Boot has not been shown yet.
    if (!m_page.timeout->text().isEmpty())
        followText();
    updateEnabling();
}

void TimeoutControls::updateEnabling()
{
    const bool counts = !m_page.fastboot->isChecked() && !m_page.CheckBox11->isChecked();
    m_page.CheckBox11->setEnabled(!m_page.fastboot->isChecked());
    m_page.Slider1->setEnabled(counts);
    m_page.timeout->setFocusPolicy(counts && m_window.Panel->currentWidget() == &m_page ? Qt::StrongFocus
                                                                                        : Qt::NoFocus);
}

void TimeoutControls::slideIn()
{
    if (!m_page.Slider1->isEnabled())
        return;
    animateTo(m_page.timeout, {180, m_page.timeout->y()}, {300ms, QEasingCurve::OutBack});
    animateTo(m_window.Label1, {m_window.Label1->x(), 75}, {500ms, QEasingCurve::OutBack});
}

void TimeoutControls::slideOut()
{
    if (m_page.timeout->hasFocus())
        return;
    animateTo(m_page.timeout, {-75, m_page.timeout->y()}, {300ms, QEasingCurve::InBack});
    animateTo(m_window.Label1, {m_window.Label1->x(), -50}, {500ms, QEasingCurve::InBack});
}
