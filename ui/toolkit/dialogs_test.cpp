/*
 * Checks dialogs from the outside: templates are written or copied into the working folder, a
 * dialog is built from them, and clicks, keys or direct calls end it while a listener notes what
 * it is told. The first tests cover the notices and the dialog's lifetime, the DialogKeys ones the
 * route through key bindings, and the last ones the program's own templates and art. Dialogs that
 * may delete themselves are made with new, and whether they are still alive is asked of the
 * desktop and not of the dialog.
 */
#include "ui/toolkit/dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "engine/packedbitmap.h"
#include "core/input/testing/input_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/testing/widget_theme.h"
#include "ui/toolkit/uiobject.h"

namespace {

// The temporary stream closes at the end of the statement, so the file is complete before a dialog
// reads it. Binary mode keeps the \r\n line ends as written.
void writeTemplate(const char* name, const std::string& text) {
    std::filesystem::create_directories("UI/Templates");
    std::ofstream(std::string("UI/Templates/") + name, std::ios::binary) << text;
}

// One control record: the type tag, then a block from <bgno> to <endo> in which each field's tag
// is followed by its values on lines of their own, such as x and y after <loc >.
std::string control(const char* type, const char* id, int x, int y, int w, int h, const char* text = "") {
    return std::string("<") + type + ">\r\n<bgno>\r\n\t<ID  >\r\n\t" + id + "\r\n\t<loc >\r\n\t" + std::to_string(x) +
           "\r\n\t" + std::to_string(y) + "\r\n\t<size>\r\n\t" + std::to_string(w) + "\r\n\t" + std::to_string(h) +
           "\r\n\t<text>\r\n\t" + text + "\r\n<endo>\r\n";
}

// Centred on the screen, 200 x 80 in all.
std::string window(const char* title, const std::string& children) {
    return std::string("<bgno>\r\n<text>\r\n") + title + "\r\n<size>\r\n200\r\n80\r\n<ipos>\r\n1\r\n0\r\n2\r\n0\r\n" +
           children + "<endo>\r\n";
}

// A dialog with a message, an icon and three buttons.
void writeDialogTemplates() {
    // The three templates share these controls and differ in their title alone, which lets a test
    // tell which file was loaded. The help button is there as a control that neither confirms nor
    // cancels.
    const std::string body = control("labl", "mesg", 10, 15, 180, 20) + control("pict", "icon", 2, 15, 8, 8) +
                             control("butn", "butn", 10, 50, 50, 17, "OK") +
                             control("butn", "canc", 70, 50, 50, 17, "Cancel") +
                             control("butn", "help", 130, 50, 50, 17, "Help");
    writeTemplate("alert.win", window("Alert", body));
    writeTemplate("OKCancel.win", window("OK or not", body));
    writeTemplate("YesNo.win", window("Yes or no", body));
}

struct SHeard {
    std::uint32_t event;
    std::intptr_t data;
    bool operator==(const SHeard&) const = default;
};

// Keeps the three dialog notices in order and ignores others, such as the button's own action.
// With handle set it marks the dialog from inside kNoticeDialog, the moment at which end() looks
// for it; dialog must be set by then.
class Listener : public CEventNotice {
public:
    int eventNotice(CComponent*, std::uint32_t event, std::intptr_t data) override {
        if (event == kNoticeDialog || event == kNoticeDialogOk || event == kNoticeDialogCancel)
            heard.push_back({event, data});
        if (event == kNoticeDialog && handle) dialog->handled = 1;
        return 1;
    }
    std::vector<SHeard> heard;
    bool handle = false;
    CDialog* dialog = nullptr;
};

// The component part is taken while the dialog lives: it may be gone when this is asked.
bool onDesktop(const CComponent* component) { return desktop->hasChild(component); }

// The centre is worked out before the click is sent, because the click may delete the component.
void clickOn(const CComponent& c) { uitesting::click(c.absX() + c.width / 2, c.absY() + c.height / 2); }

TEST(Dialog, TheActingControlDecidesTheNoticesAndTheEnd) {
    ScopedDesktop screen(320, 200);
    writeDialogTemplates();
    struct Case {
        const char* control;
        bool persistent;
        bool handle;
        std::vector<SHeard> heard;
        bool alive;
    };
    const std::uint32_t butn = makeTag("butn"), canc = makeTag("canc"), help = makeTag("help");
    // The help button gives kNoticeDialog alone and still ends the dialog. A persistent dialog
    // tells its listeners the same things but stays. A listener that handles the first notice
    // stops both the OK notice and the deletion.
    const Case cases[] = {
        {"butn", false, false, {{kNoticeDialog, butn}, {kNoticeDialogOk, 0}}, false},
        {"canc", false, false, {{kNoticeDialog, canc}, {kNoticeDialogCancel, 0}}, false},
        {"help", false, false, {{kNoticeDialog, help}}, false},
        {"butn", true, false, {{kNoticeDialog, butn}, {kNoticeDialogOk, 0}}, true},
        {"butn", false, true, {{kNoticeDialog, butn}}, true},
    };
    for (const Case& c : cases) {
        auto* dialog = new CAlert("alert.win", c.persistent, "Message");
        const CComponent* const part = dialog;
        Listener listener;
        listener.handle = c.handle;
        listener.dialog = dialog;
        dialog->addEventNotice(&listener);
        const CComponent* button = dialog->findById(makeTag(c.control));
        ASSERT_NE(button, nullptr) << c.control;
        clickOn(*button);
        EXPECT_EQ(listener.heard, c.heard) << c.control << (c.persistent ? " persistent" : "");
        EXPECT_EQ(onDesktop(part), c.alive) << c.control;
        // Only a dialog still on the desktop may be read or deleted here; the others have already
        // deleted themselves.
        if (c.alive) {
            EXPECT_EQ(dialog->resultId, makeTag(c.control));
            delete dialog;
        }
    }
}

// The close box is a button of the title: its click reaches the dialog as an 'actn' of id 0,
// then the window's own close handling of the same click runs, unless the dialog is gone.
TEST(Dialog, TheCloseBoxEndsItWithNoResultAndHidesOrDeletesIt) {
    // The theme gives the window a close button with 6 x 6 art, written before load() reads it.
    // The asserts on its width and visibility make sure that there is something to click.
    ScopedWidgetTheme theme("WIDGET Window\nCLOSE WindowCloseButton\nWIDGETEND\n"
                            "WIDGET WindowCloseButton\nBITMAP BACK UI\\Themes\\p\\c.PBG\nWIDGETEND\n");
    ScopedWidgetTheme::piece("c.PBG", 6, 6, {40, 41, 42});
    ASSERT_TRUE(theme.load());
    writeDialogTemplates();
    for (bool persistent : {true, false}) {
        auto* dialog = new CAlert("alert.win", persistent, "Message");
        const CComponent* const part = dialog;
        Listener listener;
        dialog->addEventNotice(&listener);
        ASSERT_GT(dialog->closeButton->width, 0);
        ASSERT_TRUE(dialog->isCloseButtonShown());
        clickOn(*dialog->closeButton);
        // Id 0 matches neither 'butn' nor 'canc', so no OK or cancel notice follows the first one.
        EXPECT_EQ(listener.heard, (std::vector<SHeard>{{kNoticeDialog, 0}})) << persistent;
        EXPECT_EQ(onDesktop(part), persistent);
        // The dialog that was not persistent is gone by now, so the checks below must not touch
        // it.
        if (!persistent) continue;
        EXPECT_FALSE(dialog->isVisible()) << "hidden";
        EXPECT_EQ(dialog->resultId, 0u);
        delete dialog;
    }
}

TEST(Dialog, AnActionFromOutsideOrAnotherNoticeDoesNotEndIt) {
    ScopedDesktop screen(320, 200);
    writeDialogTemplates();
    auto* dialog = new CAlert("alert.win", false, "Message");
    Listener listener;
    dialog->addEventNotice(&listener);
    CComponent stranger;
    // The stranger carries the confirming button's id, so it is turned away for being outside the
    // dialog and not for its id. The second call uses the real button but a notice that is no
    // action, which goes to the window's own handling.
    stranger.id = makeTag("butn");
    EXPECT_EQ(dialog->eventNotice(&stranger, kNoticeAction, 0), 1);
    EXPECT_EQ(dialog->eventNotice(dialog->findById(makeTag("butn")), kNoticeSelect, 0), 1);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(onDesktop(dialog));
    delete dialog;
}

TEST(Alert, ShowsItsMessageAndItsButtonAsTheModeSays) {
    ScopedDesktop screen(320, 200);
    writeDialogTemplates();
    struct Case {
        int mode;
        const char* buttonText;
        bool buttonShown;
    };
    for (const Case& c : {Case{0, "OK", true}, Case{1, "Cancel", true}, Case{2, "OK", false}}) {
        // Persistent because it lives on the stack: a dialog with autoDelete set would call delete
        // on itself when it ended.
        CAlert alert("Engines\nInvalid", c.mode, true);
        EXPECT_EQ(textOf(&alert), "Alert") << "from alert.win";
        EXPECT_EQ(textOf(alert.findById(makeTag("mesg"))), "Engines\nInvalid");
        // Mode 2 only hides the button; its text stays "OK" from the template.
        EXPECT_EQ(textOf(alert.findById(makeTag("butn"))), c.buttonText) << c.mode;
        EXPECT_EQ(alert.findById(makeTag("butn"))->isVisible(), c.buttonShown) << c.mode;
    }
    CAlert alert("Text", 0, true);
    // The indexes on either side of 0 to 2. The template names no picture, so the file stays empty
    // until the valid index below sets one.
    for (int index : {-1, 3}) {
        alert.setIcon(index);
        EXPECT_STREQ(dynamic_cast<CZylPicture*>(alert.findById(makeTag("icon")))->pictureFile, "") << index;
    }
    alert.setIcon(1);
    EXPECT_STREQ(dynamic_cast<CZylPicture*>(alert.findById(makeTag("icon")))->pictureFile, "ui\\icons\\WarnIcon.pbm");
}

TEST(OKCancel, TheFlagPicksTheTemplateAndTheButtonsCanBeRenamed) {
    ScopedDesktop screen(320, 200);
    writeDialogTemplates();
    // Both are on the stack with autoDelete set, so nothing in this test may end them.
    COKCancel yesNo("Sure?", true);
    COKCancel okCancel("Sure?", false);
    EXPECT_EQ(textOf(&yesNo), "Yes or no");
    EXPECT_EQ(textOf(&okCancel), "OK or not");
    EXPECT_STREQ(dynamic_cast<CZylPicture*>(yesNo.findById(makeTag("icon")))->pictureFile, "ui\\icons\\NoteIcon.pbm");
    // A null confirming text leaves that button alone, while the cancelling text is set on each
    // call.
    okCancel.setButtonTexts(nullptr, "Never");
    EXPECT_EQ(textOf(okCancel.findById(makeTag("butn"))), "OK");
    EXPECT_EQ(textOf(okCancel.findById(makeTag("canc"))), "Never");
    okCancel.setButtonTexts("Always", "Never");
    EXPECT_EQ(textOf(okCancel.findById(makeTag("butn"))), "Always");
}

// The keys reach the dialogs through the key bindings of the focused window alone, as they do
// once the desktop builds no key notices.
class DialogKeys : public ::testing::Test {
protected:
    // The members exist before this body runs, so manager_ can be made the one that windows
    // register their bindings with. Clearing keyboardToUi shuts off the route by key notices,
    // which leaves the bindings as the way for a key to reach a dialog.
    DialogKeys() {
        controlEventManager = &manager_;
        keyboardToUi = 0;
    }

    // Returns 1 when a binding took the key, 0 when none did and -1 when the key id itself is
    // unknown, so a misspelt id cannot pass for a key that nobody wanted.
    static int press(const char* keyId) {
        const CZylKey* key = keyManager->findKey(makeTag(keyId));
        return key ? controlEventManager->dispatchKey(key->code(), 0) : -1;
    }

    // Members are destroyed in reverse order: the desktop goes first, while the manager and the
    // key table used by its windows' bindings still exist.
    ScopedKeyManager keys_{true};
    ScopedControlState state_;
    CControlEventManager manager_;
    ScopedDesktop screen_{320, 200};
};

TEST_F(DialogKeys, EnterConfirmsAndEscapeCancelsTheQuestion) {
    // The last two records have no place or size; they are here for their flags. <ok  > marks the
    // button that Enter presses and <canc> the one that Escape presses.
    writeTemplate("OKCancel.win",
                  window("Keys", control("butn", "butn", 10, 50, 50, 17, "OK") +
                                     "<butn>\r\n<bgno>\r\n<ID  >\r\nbutn\r\n<ok  >\r\n1\r\n<endo>\r\n" +
                                     "<butn>\r\n<bgno>\r\n<ID  >\r\ncanc\r\n<canc>\r\n1\r\n<endo>\r\n"));
    struct Case {
        const char* key;
        std::uint32_t answer;
    };
    // 'retn' and 'entr' are separate keys and both have to confirm.
    for (const Case& c : {Case{"retn", kNoticeDialogOk}, Case{"entr", kNoticeDialogOk}, Case{"esc ", kNoticeDialogCancel}}) {
        auto* question = new COKCancel("Sure?", false);
        const CComponent* const part = question;
        EXPECT_EQ(keyboardFocus.get(), part) << "a dialog takes the keys";
        Listener listener;
        question->addEventNotice(&listener);
        EXPECT_EQ(press("menu"), 0);
        EXPECT_TRUE(listener.heard.empty()) << "other keys are not its";
        EXPECT_EQ(press(c.key), 1) << c.key;
        // The first notice names the button, the second is the answer. The size is asserted
        // because heard[1] is read next.
        ASSERT_EQ(listener.heard.size(), 2u) << c.key;
        EXPECT_EQ(listener.heard[1].event, c.answer) << c.key;
        EXPECT_FALSE(onDesktop(part));
        EXPECT_EQ(keyboardFocus.get(), nullptr) << "the focus went with it";
        // A binding left behind would point at a deleted window the next time a key is pressed.
        EXPECT_EQ(manager_.managers().count(), 0u) << "its bindings went with it";
    }
}

TEST_F(DialogKeys, EnterPressesTheDefaultButtonOfTheFocusedWindowOnly) {
    // Two default buttons: the first binding that takes the key ends the search.
    const std::string text = "<bgno>\n<size>\n100\n60\n"
                             "<butn>\n<bgno>\n<ID  >\nbutn\n<ok  >\n1\n<canc>\n1\n<endo>\n"
                             "<butn>\n<bgno>\n<ID  >\nagin\n<ok  >\n1\n<endo>\n<endo>\n";
    // The stream reads from this buffer, so the window is built without a template file.
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    CZylWindow holder(stream);
    ASSERT_NE(holder.findById(makeTag("butn")), nullptr);
    struct : CEventNotice {
        int eventNotice(CComponent*, std::uint32_t event, std::intptr_t) override {
            // Adds 1 for an action and 0 for another notice, so pressing both default buttons at
            // once would show as 2.
            actions += event == kNoticeAction;
            return 1;
        }
        int actions = 0;
    } listener;
    holder.addEventNotice(&listener);
    // What the keys do when no window takes them.
    struct SFallback : CEventHandler {
        int heard = 0;
    } fallback;
    // Bindings that belong to no window. They count the keys that the focused window lets through,
    // and by returning 1 they take them.
    CControlManager below(0);
    below.setTarget(&fallback);
    for (const char* id : {"retn", "esc "})
        below.bind(makeTag(id), [](CEventHandler* target, SCallbackItem*, std::intptr_t) {
            // The cast holds because setTarget() was given an SFallback, and it is the target that
            // the callback receives.
            ++static_cast<SFallback*>(target)->heard;
            return 1;
        });
    below.setActive(&below);

    CZylWindow other(nullptr);
    // The window made last has the focus, although holder is the one with the buttons.
    ASSERT_EQ(keyboardFocus.get(), &other);
    for (const char* key : {"retn", "esc "}) press(key);
    EXPECT_EQ(listener.actions, 0) << "the keys were for the other window";
    // One Enter and one Escape were pressed, and both passed the window without buttons to reach
    // the fallback.
    EXPECT_EQ(fallback.heard, 2) << "and went on past it";

    holder.takeFocus(&holder);
    press("retn");
    // Enter fits two buttons but adds a single action. Escape then makes 2, while the fallback's
    // count stays where it was.
    EXPECT_EQ(listener.actions, 1) << "one of the two default buttons";
    press("esc ");
    EXPECT_EQ(listener.actions, 2);
    EXPECT_EQ(fallback.heard, 2) << "taken by the focused window's buttons";

    CComponent* inside = holder.findById(makeTag("agin"));
    // Moves the focus from the window to one of its controls; the bindings of the window around it
    // must still be the ones asked.
    inside->takeFocus(inside);
    press("retn");
    EXPECT_EQ(listener.actions, 3) << "the focus on a control inside keeps the window's keys";
    // The listener was declared after holder and is destroyed before it, so it is taken off while
    // both exist. The active fallback is cleared for the same reason, before below goes out of
    // scope.
    holder.removeEventNotice(&listener);
    below.setActive(nullptr);
}

TEST_F(DialogKeys, TheCloseKeyClosesTheFocusedWindowWithoutADialogNotice) {
    writeDialogTemplates();
    auto* alert = new CAlert("alert.win", false, "Message");
    const CComponent* const part = alert;
    Listener listener;
    alert->addEventNotice(&listener);
    CAlert kept("alert.win", true, "Persistent");
    // The alert made second holds the focus, so the first press of the close key concerns it alone
    // and the other keeps its turn for later.
    ASSERT_EQ(keyboardFocus.get(), &kept);
    EXPECT_EQ(press("clos"), 1);
    EXPECT_FALSE(kept.isVisible()) << "a persistent one hides";
    alert->takeFocus(alert);
    EXPECT_EQ(press("clos"), 1);
    EXPECT_FALSE(onDesktop(part)) << "an auto-deleting one goes";
    // The close key does not pass through end(), unlike the close box, whose click is heard as an
    // action of id 0.
    EXPECT_TRUE(listener.heard.empty());
}

TEST(OKCancel, WithoutItsTemplateItStillAnswers) {
    ScopedDesktop screen(320, 200);
    // Removes the templates that other tests may have written, so the dialogs below have no file
    // to take their controls from.
    std::filesystem::remove_all("UI/Templates");
    for (bool confirm : {true, false}) {
        auto* question = new COKCancel("Sure?", false);
        const CComponent* const part = question;
        Listener listener;
        question->addEventNotice(&listener);
        // ok() and cancel() hand the id straight to end() and look up no button, which is why the
        // answer and the deletion still work without controls.
        if (confirm)
            question->ok();
        else
            question->cancel();
        ASSERT_EQ(listener.heard.size(), 2u);
        EXPECT_EQ(listener.heard[1].event, confirm ? kNoticeDialogOk : kNoticeDialogCancel);
        EXPECT_FALSE(onDesktop(part));
    }
}

TEST(Alert, TheReportOpensOneOnTheDesktopWhichItsButtonCloses) {
    ScopedUiFrame frame(320, 200);
    writeDialogTemplates();
    openAlert("Unable to match engines\nSave Game Invalid");
    // The report returns no pointer, so the alert is looked up as the desktop's only child.
    ASSERT_EQ(desktop->children().size(), 1u);
    auto* alert = dynamic_cast<CAlert*>(desktop->children().front());
    ASSERT_NE(alert, nullptr);
    // The template's window is 200 x 80 on a 320 x 200 screen: (320 - 200) / 2 = 60 and (200 - 80)
    // / 2 = 60.
    EXPECT_EQ(alert->absX(), 60) << "centred";
    EXPECT_EQ(alert->absY(), 60);
    frame.clear();
    desktop->drawAll();
    // The first column to the right of the window has to keep the cleared frame's value.
    EXPECT_EQ(frame.pixel(alert->absX() + alert->width, alert->absY() + 3), kInkOther) << "inside the window only";
    const CComponent* message = alert->findById(makeTag("mesg"));
    ASSERT_NE(message, nullptr);
    bool ink = false;  // the message's two lines
    // Each line takes the glyph's rows and one more, so the scan covers two lines and the first 50
    // columns of the label.
    for (int y = 0; y < 2 * (kGlyphRows + 1); ++y)
        for (int x = 0; x < 50; ++x) ink |= frame.pixel(message->absX() + x, message->absY() + y) == kInkBlack;
    EXPECT_TRUE(ink);
    // The alert deletes itself on this click, so alert and message must not be used after it.
    clickOn(*alert->findById(makeTag("butn")));
    EXPECT_TRUE(desktop->children().empty()) << "closed and deleted";
}

TEST(OKCancel, TheQuitQuestionShowsWholeOnTwoLinesOfItsMessage) {
    ScopedWidgetTheme theme("WIDGET Label\nWIDGETEND\n", 320, 200);
    ASSERT_TRUE(theme.load());
    std::filesystem::create_directories("UI/Templates");
    std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "OKCancel.win",
                               "UI/Templates/OKCancel.win");
    const std::string question = "Are you sure you want to quit Zylvane?";
    setDrawFont(&theme.font);
    const int lineHeight = CDrawSurface::fontHeight();
    // Makes sure that the case is a real one: if the question fitted on one line, the checks for a
    // second line would have no meaning.
    ASSERT_GT(CDrawSurface::textWidth(question.c_str()), 190) << "the question does not fit on one line";
    COKCancel dialog(question.c_str(), false);
    auto* label = dynamic_cast<CZylLabel*>(dialog.findById(makeTag("mesg")));
    ASSERT_NE(label, nullptr);
    label->setFont(&theme.font);
    // One break makes two lines: the first ends at lineBreaks[0] and the second starts there, so
    // the two joined must give the question back without losing a character.
    ASSERT_EQ(label->lineBreakCount, 1);
    const std::string first = question.substr(0, label->lineBreaks[0]), second = question.substr(label->lineBreaks[0]);
    EXPECT_EQ(first + second, question);
    // textWidth() measures in the draw font that is set at the time, so the theme's is chosen
    // again after the dialog was built.
    setDrawFont(&theme.font);
    EXPECT_LE(CDrawSurface::textWidth(first.c_str()), label->width) << first;
    EXPECT_LE(CDrawSurface::textWidth(second.c_str()), label->width) << second;
    EXPECT_LE(2 * lineHeight, label->height);

    theme.clear();
    desktop->drawAll();
    // Looks for black ink in a band one line high, counted from the label's top and as wide as the
    // label. Asking for each band apart shows that both lines are drawn, not just the first.
    auto inkInBand = [&](int top) {
        for (int y = top; y < top + lineHeight; ++y)
            for (int x = 0; x < label->width; ++x)
                if (theme.pixel(label->absX() + x, label->absY() + y) == kInkBlack) return true;
        return false;
    };
    EXPECT_TRUE(inkInBand(0)) << "the first line";
    EXPECT_TRUE(inkInBand(lineHeight)) << "the second line";
}

}  // namespace

namespace {

// The program's own template or art, copied into the test's folder.
void copyProgramData(const char* relative) {
    // Creates the folders above the target, since copying a single file does not. The recursive
    // option lets the same call take a whole folder such as UI/icons, and overwriting replaces a
    // template of the same name written by another test.
    const std::filesystem::path to(relative);
    if (to.has_parent_path()) std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / relative, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

TEST(GetText, TheQuestionStartsWithItsTextAndTheFocusInItsFieldAndOutlivesItsAnswer) {
    ScopedDesktop screen(320, 200);
    copyProgramData("UI/Templates/GetText.win");
    auto* question = new CGetText("Name of the flight?", "First");
    EXPECT_EQ(question->id, makeTag("gtxt"));
    EXPECT_EQ(textOf(question->findById(makeTag("mesg"))), "Name of the flight?");
    CComponent* field = question->findById(makeTag("text"));
    ASSERT_NE(field, nullptr) << "the answer's field";
    EXPECT_EQ(textOf(field), "First");
    EXPECT_EQ(keyboardFocus.get(), field);
    // Changes the answer after the dialog opened, so that the final check cannot be met by the
    // initial text.
    field->setText("Second");
    Listener listener;
    question->addEventNotice(&listener);
    clickOn(*question->findById(makeTag("butn")));
    EXPECT_EQ(listener.heard, (std::vector<SHeard>{{kNoticeDialog, makeTag("butn")}, {kNoticeDialogOk, 0}}));
    ASSERT_TRUE(onDesktop(question)) << "persistent: the owner reads the answer";
    // Filled beforehand so that a call which left the buffer untouched would be noticed.
    char answer[32] = "stale";
    question->getText(answer, sizeof answer);
    EXPECT_STREQ(answer, "Second");
    // The confirming click left the dialog alive, so deleting it falls to the test as its owner.
    delete question;
    CGetText empty("Name?", nullptr);
    // Without an initial text the field keeps what the template gives it, which is nothing.
    EXPECT_EQ(textOf(empty.findById(makeTag("text"))), "");
}

TEST(Alert, EachIconIsThePicturesArt) {
    ScopedDesktop screen(320, 200);
    copyProgramData("UI/Templates/alert.win");
    copyProgramData("UI/icons");
    CAlert alert("Careful", 0, true);
    auto* icon = dynamic_cast<CZylPicture*>(alert.findById(makeTag("icon")));
    ASSERT_NE(icon, nullptr);
    std::vector<int> shown;  // a pixel inside each shape, off its mark
    for (int index = 0; index < 3; ++index) {
        alert.setIcon(index);
        ASSERT_NE(icon->bitmap, nullptr) << index;
        EXPECT_EQ(icon->bitmap->width, 32) << index;
        EXPECT_EQ(icon->bitmap->height, 32) << index;
        // The same point is read in each picture. It must not be transparent (-1), and the
        // comparisons below require three different values, so two indexes showing one picture
        // would fail.
        shown.push_back(icon->bitmap->getPixel(15, 27));
        EXPECT_NE(shown.back(), -1) << index << " inside the shape";
    }
    EXPECT_NE(shown[0], shown[1]) << "each index its own picture";
    EXPECT_NE(shown[0], shown[2]);
    EXPECT_NE(shown[1], shown[2]);
}

}  // namespace
