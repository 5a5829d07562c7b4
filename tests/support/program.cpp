#include "support/program.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QWheelEvent>

namespace {

constexpr std::array schemes{"http", "https", "file"};

} // namespace

UrlOpener::UrlOpener()
{
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlOpener::~UrlOpener()
{
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

Program::Program()
{
    m_watch.callOnTimeout([this] { answerDialog(); });
    m_watch.start(2);
    start();
}

Program::~Program()
{
    EXPECT_EQ(said(), "") << "A message went unread";
    EXPECT_TRUE(m_answers.isEmpty()) << "Nothing asked for " << m_answers.join(", ").toStdString();
    application.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Program::start(const Surroundings& surroundings)
{
    application.reset();
    application = std::make_unique<Application>(surroundings);
    hasFinished = false;
    QObject::connect(application.get(), &Application::finished, [this] { hasFinished = true; });
    application->Event_Open();
}

void Program::answerDialog()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const QList<QAbstractButton*> buttons = box->buttons();
        if (buttons.size() == 1 || m_answers.isEmpty()) {
            m_said << (box->text() + ' ' + box->informativeText() + ' ' + box->detailedText()).trimmed();
            box->close();
            return;
        }
        const QString answer = m_answers.dequeue();
        const auto button = std::ranges::find(buttons, answer, &QAbstractButton::text);
        EXPECT_NE(button, buttons.end()) << "No button " << answer.toStdString();
        QTest::mouseClick(button == buttons.end() ? buttons.first() : *button, Qt::LeftButton);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        EXPECT_FALSE(m_answers.isEmpty()) << "A file dialog came up unexpectedly";
        const QString file = m_answers.isEmpty() ? QString() : m_answers.dequeue();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        name->setText(file);
        QTest::keyClick(name, file.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    }
}

QWidget* Program::window(const QString& name)
{
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (candidate->isVisible() && candidate->objectName() == name)
            return candidate;
    return nullptr;
}

bool Program::appears(const QString& windowName)
{
    return eventually([&] { return window(windowName) != nullptr; });
}

QWidget* Program::frontWindow() const
{
    for (const char* name : {"wUpdateWindow", "AboutWin", "themes", "smbios"})
        if (QWidget* front = window(name))
            return front;
    return application->editor();
}

QString Program::shown(const QString& name) const
{
    const QWidget& found = control(name);
    if (found.property("checkable").toBool())
        return found.property("checked").toBool() ? "on" : "off";
    for (const char* property : {"currentText", "plainText", "text"})
        if (found.property(property).isValid())
            return found.property(property).toString();
    return "(no text)";
}

QStringList Program::rows(const QString& list) const
{
    const ListModel& model = control<ListBox>(list).rows();
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.row(row).cells.join('|') + (model.row(row).checked ? "x" : "");
    return texts;
}

void Program::showPage(const QString& name)
{
    QTest::mouseClick(editor().Toolbar11->widgetForAction(&item(name)), Qt::LeftButton);
    EXPECT_TRUE(eventually([this] { return editor().Panel->isVisible(); }));
}

QWidget& Program::reveal(const QString& name)
{
    QWidget& found = control(name);
    found.activateWindow();
    EXPECT_TRUE(eventually([&] { return found.isActiveWindow(); }));
    for (const Page* page : editor().pages.all())
        if (page->isAncestorOf(&found) && !page->isVisible())
            showPage(page->info.name);
    return found;
}

void Program::click(const QString& name, QPoint at)
{
    QWidget& target = reveal(name);
    QTest::mouseClick(&target, Qt::LeftButton, {}, at.isNull() ? QPoint(8, target.height() / 2) : at);
}

void Program::press(const QString& keys)
{
    for (const QString& key : keys.split(' ')) {
        ASSERT_TRUE(eventually([] { return QApplication::focusWidget() != nullptr; }));
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(key));
        QCoreApplication::processEvents();
    }
}

void Program::typeOver(const QString& text)
{
    press("Ctrl+A Backspace");
    QWidget* const target = QApplication::focusWidget();
    // QTest names keys for Latin-1 alone; a character beyond it comes with no key, as from a keyboard of its script.
    for (const QChar character : text) {
        if (character.unicode() <= 0xff)
            QTest::keyClick(target, character.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

void Program::type(const QString& name, const QString& text)
{
    reveal(name).setFocus();
    typeOver(text);
}

void Program::focus(const QString& name)
{
    reveal(name).setFocus(Qt::TabFocusReason);
}

bool Program::turnWheel(const QString& name, int notches)
{
    QWidget& target = reveal(name);
    const QPointF middle = QRectF(target.rect()).center();
    QWheelEvent wheel(middle, target.mapToGlobal(middle), {}, {0, 120 * notches}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&target, &wheel);
    return wheel.isAccepted();
}

void Program::choose(const QString& menu, const QString& row)
{
    reveal(menu);
    auto& popup = control<QComboBox>(menu);
    const int wanted = row.isEmpty() ? 0 : popup.findText(row, Qt::MatchStartsWith);
    ASSERT_GE(wanted, 0) << row.toStdString();
    QTest::keyClick(&popup, Qt::Key_Space);
    QTest::keyClick(popup.view(), Qt::Key_Home);
    for (int step = 0; step < wanted && popup.view()->currentIndex().row() != wanted; ++step)
        QTest::keyClick(popup.view(), Qt::Key_Down);
    QTest::keyClick(popup.view(), Qt::Key_Return);
}

void Program::clickCell(const QString& list, int row, int column)
{
    reveal(list);
    auto& box = control<ListBox>(list);
    const QModelIndex cell = box.rows().index(row, column);
    box.scrollTo(cell);
    const QRect place = box.visualRect(cell);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, {place.left() + 9, place.center().y()});
}

void Program::typeInCell(const QString& list, int row, int column, const QString& text)
{
    clickCell(list, row, column);
    typeOver(text);
}

void Program::chooseInCell(const QString& list, int row, int column, const QString& value)
{
    clickCell(list, row, column);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    for (QAction* entry : menu->actions())
        if (entry->text() == value)
            menu->setActiveAction(entry);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QAction& Program::item(const QString& name) const
{
    const MenuBar1& menus = application->state().menuBar;
    const std::initializer_list<QObject*> owners{menus.FileMenu.get(), menus.EditMenu.get(), menus.ExtraMenu.get(),
                                                 menus.InfoMenu.get(), menus.HelpMenu.get(), application->editor()};
    for (const QObject* owner : owners)
        if (auto* found = owner ? owner->findChild<QAction*>(name) : nullptr)
            return *found;
    throw std::runtime_error("There is no item " + name.toStdString());
}

void Program::command(const QString& name)
{
    ASSERT_TRUE(item(name).isEnabled()) << name.toStdString();
    item(name).trigger();
}

void Program::open(const QString& file)
{
    m_answers.prepend(file);
    command("OpenItem");
}

QString Program::openConfig(const QString& literal)
{
    QString file = put("config.plist", xmlPlist(literal));
    if (edited())
        willAnswer({"Don't Save"});
    open(file);
    EXPECT_FALSE(edited());
    return file;
}

QString Program::saved(const QString& at)
{
    command("SaveItem");
    return stored(editor().navigationpath(), at);
}
