/*
 * Checks how components and their attachments call each other by noting each call as text in one
 * shared list and comparing whole sequences. Noted records the component's own operations,
 * NotingAttachment its hooks and its destruction, so the order between them is visible. The list
 * outlives each test, so a test clears it before the calls it wants to compare.
 */
#include "ui/toolkit/attachment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/toolkit/component.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}

// Notes its own operations in the shared list.
class Noted : public CContainer {
public:
    // None of these overrides calls the base class, so an operation leaves only its note.
    void draw() override { calls().push_back("draw"); }
    void mouseNotice(SMouseNotice&) override { calls().push_back("mouse"); }
    void keyNotice(SKeyNotice&) override { calls().push_back("key"); }
    void idle() override { calls().push_back("idle"); }
};

// Notes its hooks; its before hooks answer `agree`, and the hook named `deleteIn` deletes the
// component.
class NotingAttachment : public CAttachment {
public:
    explicit NotingAttachment(const char* tag) : name(tag) {}
    // Noting the destruction puts the end of an attachment's life into the same sequence as its
    // hooks.
    ~NotingAttachment() override { calls().push_back(name + " gone"); }

    bool beforeMouse(CComponent* c, SMouseNotice&) override { return before(c, "before mouse"); }
    void afterMouse(CComponent* c, SMouseNotice&) override { after(c, "after mouse"); }
    bool beforeDraw(CComponent* c) override { return before(c, "before draw"); }
    void afterDraw(CComponent* c) override { after(c, "after draw"); }

    std::string name;
    bool agree = true;
    std::string deleteIn;

private:
    bool before(CComponent* c, const char* what) {
        calls().push_back(name + " " + what);
        if (deleteIn == what) delete c;
        // Read after the component may have been deleted. Deleting it drops its reference to this
        // attachment, so a test using deleteIn must hold another reference.
        return agree;
    }
    void after(CComponent* c, const char* what) {
        calls().push_back(name + " " + what);
        if (deleteIn == what) delete c;
    }
};

void mouseOn(CComponent& c) {
    SMouseNotice notice;
    notice.set(&c, kMouseMove, 0, 0, 0, 0, 0);
    c.dispatchMouse(notice);
}

using Calls = std::vector<std::string>;

TEST(Attachment, APlainOneChangesNothing) {
    ScopedUiFrame frame(100, 100);
    Noted plain, attached;
    auto* attachment = new CAttachment;
    attached.addAttachment(attachment);
    attachment->release();  // the component's reference keeps it
    for (Noted* c : {&plain, &attached}) {
        calls().clear();
        c->setSize(20, 20);
        c->redraw();
        mouseOn(*c);
        SKeyNotice key;
        c->dispatchKey(key);
        c->idleHooked();
        c->takeFocus(c);
        // Resizing and taking the focus leave no note, so four entries are expected, the same with
        // and without the attachment.
        EXPECT_EQ(calls(), (Calls{"draw", "mouse", "key", "idle"}));
        EXPECT_EQ(keyboardFocus.get(), c);
    }
    EXPECT_EQ(attachment->acceptsFocus(&attached), -1) << "no opinion on the focus";
}

TEST(Attachment, ABeforeHookThatAnswersNoHoldsThatOneCallOnly) {
    ScopedUiFrame frame(100, 100);
    Noted component;
    auto* first = new NotingAttachment("A");
    auto* second = new NotingAttachment("B");
    component.addAttachment(first);
    component.addAttachment(second);
    // A was added first and is asked first, so its refusal means B is never asked.
    first->agree = false;
    calls().clear();
    mouseOn(component);
    EXPECT_EQ(calls(), (Calls{"A before mouse"})) << "neither the component, the later hooks nor any after hook";
    first->agree = true;
    calls().clear();
    mouseOn(component);
    EXPECT_EQ(calls(), (Calls{"A before mouse", "B before mouse", "mouse", "A after mouse", "B after mouse"}));
    // This time A agrees before B refuses, and A's after hook is held back all the same.
    second->agree = false;
    calls().clear();
    component.setVisible(false);
    component.redraw();
    EXPECT_EQ(calls(), (Calls{"A before draw", "B before draw"})) << "drawing hooks run for a hidden component";
    second->agree = true;
    calls().clear();
    // The component is still hidden: both hooks agree and run, yet "draw" is missing between them.
    component.redraw();
    EXPECT_EQ(calls(), (Calls{"A before draw", "B before draw", "A after draw", "B after draw"}))
        << "but not its own drawing";
    first->release();
    second->release();
}

TEST(Attachment, AComponentDeletedInItsOwnHookEndsTheRun) {
    struct Case {
        const char* deleteIn;
        Calls calls;
    };
    const Case cases[] = {
        {"before mouse", {"A before mouse", "A gone", "B gone"}},
        {"after mouse", {"A before mouse", "B before mouse", "mouse", "A after mouse", "A gone", "B gone"}},
    };
    for (const Case& c : cases) {
        // Made with new because the hook deletes it in the middle of the dispatch.
        auto* component = new Noted;
        auto* first = new NotingAttachment("A");
        auto* second = new NotingAttachment("B");
        component->addAttachment(first);
        component->addAttachment(second);
        first->deleteIn = c.deleteIn;
        calls().clear();
        {
            // Watches the component from outside the dispatch; the pointer itself must not be used
            // once the hook has run.
            CComponentGuard outer(component);
            mouseOn(*component);
            EXPECT_FALSE(outer.alive) << c.deleteIn;
        }
        // The creator's references kept them through the run.
        first->release();
        second->release();
        // In the first case A still answers yes, but nothing follows, because the component is
        // gone. The "gone" notes come from the two releases above, not from the deletion inside
        // the hook.
        EXPECT_EQ(calls(), c.calls) << c.deleteIn;
        EXPECT_EQ(hookComponent, nullptr) << "the hook component before the run is back";
    }
}

TEST(Attachment, ASharedAttachmentDiesWithItsLastUser) {
    calls().clear();
    auto* shared = new NotingAttachment("S");
    auto* one = new CComponent;
    auto* two = new CComponent;
    one->addAttachment(shared);
    two->addAttachment(shared);
    // One reference for the creator and one for each of the two components.
    EXPECT_EQ(shared->referenceCount, 3);
    shared->release();  // the creator's reference
    delete one;
    EXPECT_TRUE(calls().empty()) << "one user is left";
    EXPECT_EQ(two->attachmentCount(), 1);
    EXPECT_EQ(two->attachmentAt(0), shared);
    delete two;
    // Deleting the second component drops the last reference, so the attachment goes with it.
    EXPECT_EQ(calls(), (Calls{"S gone"}));

    auto* kept = new NotingAttachment("K");
    CComponent user;
    user.addAttachment(kept);
    user.removeAttachment(kept);
    EXPECT_EQ(user.attachmentCount(), 0);
    // Adding raised the count to 2 and removing brought it back to 1, so the release below is the
    // one that deletes it.
    EXPECT_EQ(kept->referenceCount, 1) << "the creator still holds it";
    kept->release();
}

}  // namespace
