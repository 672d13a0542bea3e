/*
 * Drives the script host through the callback table, as a host program would, and checks what real
 * Python scripts did. The usual path is to write a script into one of the script folders, start it
 * with DLLRunScript, send frames or events through the other callbacks, then read the results back
 * with eval and from recorder_, which notes what reached the host. A module stays in sys.modules
 * after its script record is deleted, so its counters can still be read once the script has
 * stopped. DLLRunScript answers 1 for an accepted name even when the import fails, so the tests
 * also look at the record's module and at the messages. A test that calls DLLKill itself must run
 * DLLInitPrivate and then DLLInit before it uses the plug-in again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "plugins/pyhost/testing/script_host_testing.h"

namespace {

// A script that counts its calls into module globals the test reads back.
const char* const kRecordingScript =
    "inits = 0\n"
    "mains = []\n"
    "kills = 0\n"
    "def Init():\n"
    "    global inits\n"
    "    inits += 1\n"
    "def Main(dt):\n"
    "    mains.append(dt)\n"
    "def Kill():\n"
    "    global kills\n"
    "    kills += 1\n";

TEST_F(ScriptHostTest, FillsItsInformationAndSlots) {
    EXPECT_STREQ(info_.name, "Python Embedded Interpreter");
    EXPECT_STREQ(info_.versionText, "2.01.229, 12/15/01 0800Z");
    EXPECT_EQ(info_.versionNumber, 201);
    EXPECT_EQ(DLLGetSDKVersion(), 200);
    EXPECT_NE(callbacks_.DLLIdle, nullptr);
    EXPECT_NE(callbacks_.DLLRunScript, nullptr);
    EXPECT_NE(callbacks_.DLLKeyCallback2, nullptr);
    // slots the plug-in does not offer stay empty
    EXPECT_EQ(callbacks_.DLLKeyPressed, nullptr);
    EXPECT_EQ(callbacks_.DLLReceiveMessage, nullptr);
}

// The period decides when Main runs, not what it is told. 0.1f is slightly more than 0.1, so five
// frames add up to just over 0.5 and the fifth one is due; the count then starts over and the next
// run is frame 10.
TEST_F(ScriptHostTest, MainRunsWhenThePeriodHasPassedWithTheFrameStep) {
    writeScript("demo.py", kRecordingScript);
    ASSERT_EQ(callbacks_.DLLRunScript("demo.py", nullptr, 0), 1);
    ASSERT_EQ(scriptList().count(), 1u);
    script(0)->setCallbackPeriod(0.5);
    std::string ranOn;
    for (int frame = 1; frame <= 10; ++frame) {
        // Comparing the length before and after each idle call ties a run of Main to the exact
        // frame that caused it.
        const std::string before = eval("len(sys.modules['demo'].mains)");
        callbacks_.DLLIdle(0.1f);
        if (eval("len(sys.modules['demo'].mains)") != before) ranOn += std::to_string(frame) + " ";
    }
    EXPECT_EQ(ranOn, "5 10 ");
    // Main gets the step of the current frame, 0.1, and not the 0.5 gathered since its last run.
    // Rounding is needed because 0.1f widened to a Python float prints as 0.10000000149011612.
    EXPECT_EQ(eval("[round(dt, 6) for dt in sys.modules['demo'].mains]"), "[0.1, 0.1]");
    EXPECT_EQ(runningScript(), nullptr);
}

// 0.25 has an exact binary form, so the list can be compared here without rounding.
TEST_F(ScriptHostTest, PeriodZeroRunsMainEveryFrame) {
    writeScript("demo.py", kRecordingScript);
    ASSERT_EQ(callbacks_.DLLRunScript("demo.py", nullptr, 0), 1);
    for (int frame = 0; frame < 3; ++frame) callbacks_.DLLIdle(0.25f);
    EXPECT_EQ(eval("sys.modules['demo'].mains"), "[0.25, 0.25, 0.25]");
}

// An answer of 0 means the name itself was refused, since a well-formed name with no file behind
// it still answers 1. The ending must be ".py" in either letter case, and ".." is refused
// anywhere, even in "x..py", where it leads nowhere.
TEST_F(ScriptHostTest, RunScriptAcceptsOnlyPlainPyNames) {
    writeScript("demo.py", kRecordingScript);
    // Both files really exist where the refused paths point: three levels up from
    // modules\scripts\global is the program folder. A name that got through would therefore import
    // something, and the last check would see it.
    writeFile("outside.py", kRecordingScript);
    writeFile("modules\\scripts\\sub\\inner.py", kRecordingScript);
    struct Case {
        const char* name;
        int answer;
        std::size_t scripts;
    } cases[] = {
        {"Demo.PY", 1, 1},
        {"demo.pyc", 0, 0},
        {"py", 0, 0},
        {"demo.pyw", 0, 0},
        {"..\\..\\..\\outside.py", 0, 0},
        {"../../../outside.py", 0, 0},
        {"..\\sub\\inner.py", 0, 0},
        {"x..py", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(callbacks_.DLLRunScript(c.name, nullptr, 0), c.answer);
        EXPECT_EQ(scriptList().count(), c.scripts);
        // Stopping everything after each case lets the next count start from zero; otherwise the
        // accepted "Demo.PY" would still be counted in the refused cases.
        callbacks_.DLLStopScriptByRefName(nullptr);
    }
    EXPECT_EQ(eval("'outside' in sys.modules or 'inner' in sys.modules"), "False");
}

TEST_F(ScriptHostTest, AMixedCaseNameRunsTheLowerCaseFile) {
    writeScript("demo.py", kRecordingScript);
    ASSERT_EQ(callbacks_.DLLRunScript("Demo.PY", "Adventure\\ONE", 0), 1);
    ASSERT_EQ(scriptList().count(), 1u);
    // File name and reference name are both stored in lower case. Later lookups depend on this,
    // because findByFileName compares exactly.
    EXPECT_STREQ(script(0)->fileName, "demo.py");
    EXPECT_STREQ(script(0)->referenceName, "adventure\\one");
    EXPECT_EQ(eval("sys.modules['demo'].inits"), "1");
    EXPECT_NE(script(0)->mainFunction, nullptr);
    EXPECT_NE(script(0)->dateText[0], '\0');
    // the date text keeps its doubled slashes: mm//dd//yy hh:mmZ
    EXPECT_EQ(std::strlen(script(0)->dateText), 17u);
    // The 17 characters are 10 for mm//dd//yy, one blank, 5 for hh:mm and the Z; positions 2 and 3
    // hold the first pair of slashes.
    EXPECT_EQ(std::string(script(0)->dateText).substr(2, 2), "//");
}

// A script runs with the program's rights: one reached through a link must lie inside the
// program folder, as data files must.
TEST_F(ScriptHostTest, AScriptLinkedFromOutsideTheProgramFolderRunsNothing) {
    // mkdtemp replaces the six X's in the buffer it is given, so the pattern must be a writable
    // string. The new folder sits beside the program folder and therefore outside it.
    std::string pattern = (folder_.parent_path() / "outside.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path outside = pattern;
    std::ofstream(outside / "far.py") << kRecordingScript;
    std::filesystem::create_symlink(outside / "far.py", "modules/scripts/global/far.py");
    std::filesystem::create_symlink(outside / "far.py", "modules/scripts/global/compiled.py");
    // The scenario folder is searched after the global one. This file would be the next candidate
    // for "compiled", so it shows whether a refused link ends the search or lets it go on.
    writeFile("modules\\scripts\\scenario\\compiled.pyc", "");
    writeScript("near.py", kRecordingScript);
    // A relative link target is resolved from the link's own folder, so this one leads to near.py
    // inside the program folder and must still run.
    std::filesystem::create_symlink("near.py", "modules/scripts/global/linked.py");

    for (const char* name : {"far.py", "compiled.py", "linked.py"}) ASSERT_EQ(callbacks_.DLLRunScript(name, nullptr, 0), 1);
    ASSERT_EQ(scriptList().count(), 3u);
    // The records are in starting order: 0 is far.py, 1 is compiled.py and 2 is linked.py.
    EXPECT_EQ(script(0)->module, nullptr);
    EXPECT_EQ(script(1)->module, nullptr) << "no other file of the name is taken instead";
    EXPECT_NE(script(2)->module, nullptr);
    EXPECT_EQ(eval("sorted(m for m in ('far', 'compiled', 'linked') if m in sys.modules)"), "['linked']");
    std::filesystem::remove_all(outside);
}

TEST_F(ScriptHostTest, ACompiledFileAloneIsImportedAndRenamesTheRecord) {
    // The source lies in a folder that is not searched and has another base name, so only
    // adventures/x.pyc can satisfy the import of "x". With doraise set, a failed compilation
    // raises instead of only printing, and the ASSERT stops the test there.
    writeFile("source\\x_source.py", "value = 42\ndef Main(dt):\n    pass\n");
    ASSERT_TRUE(
        run("import py_compile\n"
            "py_compile.compile('source/x_source.py', cfile='adventures/x.pyc', doraise=True)\n"));
    ASSERT_EQ(callbacks_.DLLRunScript("x.py", nullptr, 0), 1);
    ASSERT_EQ(scriptList().count(), 1u);
    EXPECT_STREQ(script(0)->fileName, "x.pyc");
    ASSERT_NE(script(0)->module, nullptr);
    EXPECT_EQ(eval("sys.modules['x'].value"), "42");
    // the stored name no longer matches x.py: a second start makes a second record
    EXPECT_EQ(callbacks_.DLLRunScript("x.py", nullptr, 0), 1);
    EXPECT_EQ(scriptList().count(), 2u);
}

TEST_F(ScriptHostTest, AMissingFileLeavesAnInertRecordAndNoMessage) {
    ASSERT_EQ(callbacks_.DLLRunScript("nothere.py", nullptr, 0), 1);
    ASSERT_EQ(scriptList().count(), 1u);
    EXPECT_EQ(script(0)->module, nullptr);
    // After an unsuccessful search the record keeps the compiled form of the name, ".pyc", as it
    // does when only a compiled file is found.
    EXPECT_STREQ(script(0)->fileName, "nothere.pyc");
    // Frame calls pass over a record that has no functions and leave it in the list. A missing
    // file is not a Python error either, so nothing is shown.
    callbacks_.DLLIdle(0.1f);
    callbacks_.DLLBeginFrame();
    EXPECT_EQ(scriptList().count(), 1u);
    EXPECT_TRUE(recorder_.messages.empty());
}

TEST_F(ScriptHostTest, ARaisingMainIsGoneNextFrameWithoutKill) {
    writeScript("bad.py",
                "kills = 0\n"
                "def Main(dt):\n"
                "    raise RuntimeError('main went wrong')\n"
                "def Kill():\n"
                "    global kills\n"
                "    kills += 1\n");
    writeScript("good.py", kRecordingScript);
    // bad.py is started first so that its removal happens in the middle of the walk, with good.py
    // still to come. A walk that lost its place there would skip good.py for that frame.
    ASSERT_EQ(callbacks_.DLLRunScript("bad.py", nullptr, 0), 1);
    ASSERT_EQ(callbacks_.DLLRunScript("good.py", nullptr, 0), 1);
    callbacks_.DLLIdle(0.1f);
    ASSERT_EQ(scriptList().count(), 1u);
    EXPECT_STREQ(script(0)->fileName, "good.py");
    // the script after the removed one still ran in that frame
    EXPECT_EQ(eval("len(sys.modules['good'].mains)"), "1");
    EXPECT_EQ(eval("sys.modules['bad'].kills"), "0");
    ASSERT_EQ(recorder_.messages.size(), 1u);
    EXPECT_NE(recorder_.messages[0].find("RuntimeError: main went wrong"), std::string::npos);
    // The record is already gone, so stopping it by name finds nothing: Kill is not made up for
    // later, and the other script is left alone.
    callbacks_.DLLStopScript("bad.py");
    EXPECT_EQ(eval("sys.modules['bad'].kills"), "0");
    EXPECT_EQ(scriptList().count(), 1u);
}

// The message box may never be seen (no window, a full-screen run): the console and the
// program folder's "python.log" keep each failure under its script's name.
TEST_F(ScriptHostTest, AScriptsFailureIsWrittenToTheConsoleAndThePythonLog) {
    writeScript("oops.py",
                "def helper():\n"
                "    raise RuntimeError('main went wrong')\n"
                "def Main(dt):\n"
                "    helper()\n");
    // The missing colon makes the import itself fail, during DLLRunScript. oops.py imports well
    // and raises only in the later idle call, so broken.py is reported first although it was
    // started second.
    writeScript("broken.py", "def Main(dt)\n    pass\n");
    ASSERT_EQ(callbacks_.DLLRunScript("oops.py", nullptr, 0), 1);
    ASSERT_EQ(callbacks_.DLLRunScript("broken.py", nullptr, 0), 1);
    callbacks_.DLLIdle(0.1f);
    ASSERT_EQ(recorder_.messages.size(), 2u);
    const struct {
        const char* what;
        std::string text;
    } kSeen[] = {{"the console", console()}, {"python.log", readFile("python.log")}};
    for (const auto& seen : kSeen) {
        SCOPED_TRACE(seen.what);
        const std::size_t broken = seen.text.find("Python script \"broken.py\" failed:\n");
        const std::size_t oops = seen.text.find("Python script \"oops.py\" failed:\nTraceback");
        ASSERT_NE(broken, std::string::npos) << seen.text;
        ASSERT_NE(oops, std::string::npos) << seen.text;
        EXPECT_LT(broken, oops) << "in the order they failed";
        EXPECT_NE(seen.text.find("SyntaxError", broken), std::string::npos);
        // Cutting the text at the start of this failure makes sure the lines below are found in it
        // and not in the earlier report for broken.py.
        const std::string failure = seen.text.substr(oops);
        for (const char* line : {"in Main", "in helper", "RuntimeError: main went wrong"})
            EXPECT_NE(failure.find(line), std::string::npos) << line;
    }
    // a later failure is added to the log, not written over it
    writeScript("again.py", "raise ValueError('third')\n");
    // The raise is top-level code and so happens during the import; no frame is needed before the
    // log is read.
    ASSERT_EQ(callbacks_.DLLRunScript("again.py", nullptr, 0), 1);
    const std::string log = readFile("python.log");
    EXPECT_NE(log.find("oops.py"), std::string::npos);
    EXPECT_NE(log.find("Python script \"again.py\" failed:"), std::string::npos);
}

// Only a raising Main costs a script its place in the list. An error in BeginFrame or
// StartSituation is shown, one message for each, and the script goes on.
TEST_F(ScriptHostTest, OtherFunctionsThatRaiseKeepTheScript) {
    writeScript("noisy.py",
                "def BeginFrame():\n"
                "    raise ValueError('frame')\n"
                "def StartSituation():\n"
                "    raise ValueError('start')\n");
    ASSERT_EQ(callbacks_.DLLRunScript("noisy.py", nullptr, 0), 1);
    callbacks_.DLLBeginFrame();
    callbacks_.DLLStartSituation();
    EXPECT_EQ(scriptList().count(), 1u);
    EXPECT_EQ(recorder_.messages.size(), 2u);
}

TEST_F(ScriptHostTest, ARunningNameStartsNothingNew) {
    writeScript("demo.py", kRecordingScript);
    ASSERT_EQ(callbacks_.DLLRunScript("demo.py", nullptr, 0), 1);
    // "DEMO.py" becomes "demo.py" before the running scripts are compared. The answer is 1 as for
    // a fresh start, so the unchanged counts of scripts, Init calls and host objects are what show
    // that nothing new began.
    EXPECT_EQ(callbacks_.DLLRunScript("DEMO.py", nullptr, 0), 1);
    EXPECT_EQ(scriptList().count(), 1u);
    EXPECT_EQ(eval("sys.modules['demo'].inits"), "1");
    EXPECT_EQ(recorder_.liveObjects.size(), 1u);
}

TEST_F(ScriptHostTest, ARunOnceScriptRunsMainThenKillAndIsDeleted) {
    writeScript("once.py", kRecordingScript);
    // The last argument, 1, asks for a single run that is complete before the call returns. No
    // frame has passed, so Main is given a step of 0.0.
    ASSERT_EQ(callbacks_.DLLRunScript("once.py", nullptr, 1), 1);
    EXPECT_EQ(scriptList().count(), 0u);
    EXPECT_EQ(eval("(sys.modules['once'].inits, sys.modules['once'].mains, sys.modules['once'].kills)"),
              "(1, [0.0], 1)");
    // a run-once script gets no host object
    EXPECT_TRUE(recorder_.liveObjects.empty());
}

// The script name is not lower-cased here, unlike in DLLRunScript and DLLStopScript: the record
// holds "demo.py", so "Demo.py" finds no script. The answer -1 stands both for an unknown script
// and for a function that raised, while a missing function in a known script answers 0.
TEST_F(ScriptHostTest, CallScriptFunctionMatchesTheStoredNameExactly) {
    writeScript("demo.py",
                "calls = 0\n"
                "def Hello():\n"
                "    global calls\n"
                "    calls += 1\n"
                "def Broken():\n"
                "    raise KeyError('x')\n");
    ASSERT_EQ(callbacks_.DLLRunScript("Demo.py", nullptr, 0), 1);
    struct Case {
        const char* script;
        const char* function;
        int answer;
    } cases[] = {
        {"Demo.py", "Hello", -1},
        {"demo.py", "Hello", 0},
        {"demo.py", "Missing", 0},
        {"demo.py", "Broken", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.function);
        EXPECT_EQ(callbacks_.DLLCallScriptFunction(c.script, c.function), c.answer);
    }
    EXPECT_EQ(eval("sys.modules['demo'].calls"), "1");
    // Only the raised KeyError is shown; the unknown script and the missing function stay silent.
    EXPECT_EQ(recorder_.messages.size(), 1u);
}

TEST_F(ScriptHostTest, StopByReferenceNameStopsTheMatchingOrAllWithKill) {
    writeScript("a.py", kRecordingScript);
    writeScript("b.py", kRecordingScript);
    writeScript("c.py", kRecordingScript);
    ASSERT_EQ(callbacks_.DLLRunScript("a.py", "Flight1", 0), 1);
    ASSERT_EQ(callbacks_.DLLRunScript("b.py", "flight2", 0), 1);
    ASSERT_EQ(callbacks_.DLLRunScript("c.py", nullptr, 0), 1);
    // The reference name is matched without regard to letter case, "FLIGHT1" against the stored
    // "flight1". Passing null stops every script, including c.py, which was started without a
    // reference name.
    callbacks_.DLLStopScriptByRefName("FLIGHT1");
    ASSERT_EQ(scriptList().count(), 2u);
    EXPECT_EQ(eval("[sys.modules[n].kills for n in 'abc']"), "[1, 0, 0]");
    callbacks_.DLLStopScriptByRefName(nullptr);
    EXPECT_EQ(scriptList().count(), 0u);
    // The count for a.py is still 1, so the second stop did not call its Kill again.
    EXPECT_EQ(eval("[sys.modules[n].kills for n in 'abc']"), "[1, 1, 1]");
    EXPECT_TRUE(recorder_.liveObjects.empty());
}

TEST_F(ScriptHostTest, StopScriptLowerCasesAndKillsTheFirstMatch) {
    writeScript("demo.py", kRecordingScript);
    ASSERT_EQ(callbacks_.DLLRunScript("demo.py", nullptr, 0), 1);
    callbacks_.DLLStopScript("DEMO.PY");
    EXPECT_EQ(scriptList().count(), 0u);
    EXPECT_EQ(eval("sys.modules['demo'].kills"), "1");
}

// Kill leaves a file as its trace because the interpreter, and every module variable with it, is
// gone once DLLKill returns.
TEST_F(ScriptHostTest, KillRunsForEveryScriptWhenThePlugInStops) {
    writeScript("demo.py",
                "def Kill():\n"
                "    open('killed.txt', 'w').write('yes')\n");
    ASSERT_EQ(callbacks_.DLLRunScript("demo.py", nullptr, 0), 1);
    DLLKill();
    EXPECT_FALSE(Py_IsInitialized());
    EXPECT_TRUE(std::filesystem::exists("killed.txt"));
    EXPECT_EQ(scriptList().count(), 0u);
    // started again, so the fixture's own stop finds a running plug-in
    DLLInitPrivate(table_, &library_);
    DLLInit(&callbacks_, &info_, &registrations_);
}

TEST_F(ScriptHostTest, AnEpicEventReachesScriptsAsItsLowByteAndSixBytes) {
    writeScript("epic.py",
                "seen = []\n"
                "def EpicEvent(n, data):\n"
                "    seen.append((n, data))\n");
    ASSERT_EQ(callbacks_.DLLRunScript("epic.py", nullptr, 0), 1);
    // Eight bytes are offered so that the cut after the sixth can be seen: 7 and 8 must not
    // arrive. 250 and 255 would show up as negative numbers if the bytes were read as signed. The
    // event number 0x1FF keeps its low byte 0xFF, which is 255.
    const unsigned char data[8] = {1, 2, 250, 4, 5, 255, 7, 8};
    callbacks_.DLLEpicEvent(0x1FF, const_cast<unsigned char*>(data));
    EXPECT_EQ(eval("sys.modules['epic'].seen"), "[(255, [1, 2, 250, 4, 5, 255])]");
}

TEST_F(ScriptHostTest, AnImportErrorReachesTheHostsMessageBox) {
    writeScript("broken.py", "def Main(dt)\n    pass\n");
    // An ImportError raised by the script itself must be shown, in contrast to a script file that
    // is not found, which gives no message.
    writeScript("raises.py", "raise ImportError('no such thing here')\n");
    ASSERT_EQ(callbacks_.DLLRunScript("broken.py", nullptr, 0), 1);
    ASSERT_EQ(callbacks_.DLLRunScript("raises.py", nullptr, 0), 1);
    ASSERT_EQ(recorder_.messages.size(), 2u);
    EXPECT_NE(recorder_.messages[0].find("SyntaxError"), std::string::npos) << recorder_.messages[0];
    EXPECT_NE(recorder_.messages[1].find("ImportError: no such thing here"), std::string::npos)
        << recorder_.messages[1];
    // both stay in the list, inert
    ASSERT_EQ(scriptList().count(), 2u);
    EXPECT_EQ(script(0)->module, nullptr);
    callbacks_.DLLIdle(0.1f);
    EXPECT_EQ(scriptList().count(), 2u);
}

TEST_F(ScriptHostTest, ScriptsImportExtensionModules) {
    writeScript("ext.py",
                "import math, json\n"
                "text = json.dumps({'root': math.sqrt(16.0)})\n");
    ASSERT_EQ(callbacks_.DLLRunScript("ext.py", nullptr, 0), 1);
    // The streamed part of a gtest check is evaluated only when the check fails, so messages[0] is
    // not touched while the list is empty.
    EXPECT_TRUE(recorder_.messages.empty()) << recorder_.messages[0];
    EXPECT_EQ(eval("sys.modules['ext'].text"), "'{\"root\": 4.0}'");
}

TEST_F(ScriptHostTest, TheInterpreterStartsIsolatedWithTheScriptFoldersFirst) {
    // In isolated mode Python ignores its environment variables and the user's site folder, so
    // settings on the machine do not change which modules a script imports.
    EXPECT_EQ(eval("(sys.flags.isolated, sys.flags.ignore_environment, sys.flags.no_user_site)"), "(1, 1, 1)");
    EXPECT_EQ(eval("[__import__('os').path.relpath(p) for p in sys.path[:5]]"),
              "['modules/scripts/global', 'modules/scripts/scenario', 'modules/scripts/python', "
              "'adventures', 'adventures/scripts']");
    // a script that exits does not end the program
    writeScript("quits.py", "import sys\nsys.exit(3)\n");
    // sys.exit raises SystemExit, on which PyErr_Print would end the whole process. Here it has to
    // end as one shown message, with the program still running.
    ASSERT_EQ(callbacks_.DLLRunScript("quits.py", nullptr, 0), 1);
    EXPECT_EQ(recorder_.messages.size(), 1u);
}

TEST_F(ScriptHostTest, AScriptFolderInAnotherLetterCaseIsSearchedAndImportedFrom) {
    // The import path is set up when the plug-in starts, so the folders are renamed while it is
    // stopped and the new letter case is picked up by the restart.
    DLLKill();
    std::filesystem::rename("adventures", "AdVentures");
    std::filesystem::rename("AdVentures/scripts", "AdVentures/Scripts");
    DLLInitPrivate(table_, &library_);
    DLLInit(&callbacks_, &info_, &registrations_);
    writeFile("AdVentures\\Scripts\\quest.py", "stage = 'found'\n");
    EXPECT_EQ(eval("[__import__('os').path.relpath(p) for p in sys.path[3:5]]"),
              "['AdVentures', 'AdVentures/Scripts']");
    ASSERT_EQ(callbacks_.DLLRunScript("QUEST.py", nullptr, 0), 1);
    ASSERT_NE(script(0)->module, nullptr);
    EXPECT_EQ(eval("sys.modules['quest'].stage"), "'found'");
}

TEST_F(ScriptHostTest, TheErrorStreamGathersWhatScriptsWriteToStderr) {
    clearErrorText();
    ASSERT_TRUE(
        run("import sys\n"
            "sys.stderr.write('one ')\n"
            "sys.stderr.writelines(['two ', 'caf\\u00e9 ', '\\u2603'])\n"
            "sys.stderr.flush()\n"));
    // host text is code page 1252: what it cannot hold is replaced
    EXPECT_STREQ(errorText(), "one two caf\xE9 ?");
    clearErrorText();
}

TEST_F(ScriptHostTest, WritelinesRefusesWhatIsNoSequenceOfTexts) {
    struct Case {
        const char* call;
        const char* caught;
        const char* written;
    } cases[] = {
        {"sys.stderr.writelines(5)", "TypeError('[writelines expected sequence]')", ""},
        {"sys.stderr.writelines(['a', 5, 'b'])", "TypeError(", "a"},
        {"sys.stderr.write(5)", "TypeError(", ""},
        {"sys.stderr.flush(1)", "TypeError(", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        clearErrorText();
        // Setting caught to an empty text first keeps one case's error from passing for the next
        // one's when a call raises nothing.
        ASSERT_TRUE(run(std::string("import sys\ncaught = ''\ntry:\n    ") + c.call +
                        "\nexcept Exception as e:\n    caught = repr(e)\n"));
        // eval answers the repr of a text, which opens with a quote at position 0, so the error's
        // own repr has to begin at position 1.
        EXPECT_EQ(eval("sys.modules['__main__'].caught").find(c.caught), 1u);
        // Items are written one by one: for ['a', 5, 'b'] the "a" is already in the stream when 5
        // is refused, and "b" is not reached.
        EXPECT_STREQ(errorText(), c.written);
    }
    clearErrorText();
}

TEST_F(ScriptHostTest, GetScriptInfoFillsOneRowPerScript) {
    std::int32_t count = -1;
    // The address of count serves as a marker value that no real row block can have. With no
    // scripts the call sets the count to 0 and must leave this pointer as it was.
    SScriptInfo* infos = reinterpret_cast<SScriptInfo*>(&count);
    callbacks_.DLLGetScriptInfo(&count, &infos);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(infos, reinterpret_cast<SScriptInfo*>(&count));

    // The stopwatch counts 18 ticks as 1/65535 second, so a step of 18 * 65535 ticks between two
    // clock readings measures exactly 1.0.
    recorder_.clockStep = 18 * 65535;  // one second a reading
    writeScript("demo.py", kRecordingScript);
    writeScript("other.py", "pass\n");
    ASSERT_EQ(callbacks_.DLLRunScript("demo.py", nullptr, 0), 1);
    ASSERT_EQ(callbacks_.DLLRunScript("other.py", nullptr, 0), 1);
    callbacks_.DLLBeginFrame();
    callbacks_.DLLIdle(0.1f);
    callbacks_.DLLGetScriptInfo(&count, &infos);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(infos[0].name, "demo.py");
    EXPECT_STREQ(infos[0].text, script(0)->dateText);
    // Init before the frame, Main in it: a second each on the stepping clock
    EXPECT_DOUBLE_EQ(infos[0].frameTime, 1.0);
    EXPECT_DOUBLE_EQ(infos[0].totalTime, 2.0);
    EXPECT_STREQ(infos[1].name, "other.py");
    // other.py defines no functions, so nothing of it is called or timed.
    EXPECT_DOUBLE_EQ(infos[1].totalTime, 0.0);

    // Two scripts are still running, so the count of 0 below comes from the refused block alone. A
    // caller can rely on the count without looking at the pointer.
    recorder_.refuseBlocks = true;
    infos = nullptr;
    callbacks_.DLLGetScriptInfo(&count, &infos);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(infos, nullptr);
}

TEST_F(ScriptHostTest, KeyEventsReachTheirFunctionsInDefinitionOrder) {
    writeScript("keys.py",
                "order = []\n"
                "def First():\n"
                "    order.append('first')\n"
                "def Second():\n"
                "    order.append('second')\n"
                "def Other():\n"
                "    order.append('other')\n");
    ASSERT_EQ(callbacks_.DLLRunScript("keys.py", nullptr, 0), 1);
    CPythonScript* keys = script(0);
    ASSERT_NE(keys->hostObject, nullptr);
    const std::int32_t zrst = ZYL_TAG('z', 'r', 's', 't');
    const std::int32_t other = ZYL_TAG('o', 't', 'h', 'r');
    keys->addKeyEvent(zrst, "First");
    keys->addKeyEvent(other, "Other");
    // The event of the other tag lies between the two of this tag, so the walk has to pass over it
    // and still keep First before Second.
    keys->addKeyEvent(zrst, "Second");
    callbacks_.DLLKeyCallback2(zrst, 0, 0, keys->hostObject);
    EXPECT_EQ(eval("sys.modules['keys'].order"), "['first', 'second']");
    keys->removeKeyEvent(zrst);
    // No event of this tag is left, yet the key is still cleared with the host: handling a key
    // ends with a 373 entry whether or not a function was called.
    callbacks_.DLLKeyCallback2(zrst, 0, 0, keys->hostObject);
    callbacks_.DLLKeyCallback2(other, 0, 0, keys->hostObject);
    EXPECT_EQ(eval("sys.modules['keys'].order"), "['first', 'second', 'other']");
    // The list reads in call order: 371 for each of the three added events, 373 for the first
    // handled key, 372 twice because one removal took out both events of the tag, then 373 for
    // each of the last two keys.
    const std::vector<std::pair<int, std::int32_t>> expected = {{371, zrst}, {371, other}, {371, zrst}, {373, zrst},
                                                                {372, zrst}, {372, zrst},  {373, zrst}, {373, other}};
    EXPECT_EQ(recorder_.keyCalls, expected);
    // a record whose first word is no script reaches nothing
    SDLLObject stranger{};
    callbacks_.DLLKeyCallback2(other, 0, 0, &stranger);
    EXPECT_EQ(recorder_.keyCalls.size(), expected.size());
}

TEST_F(ScriptHostTest, EventNoticesGoToTheAddressedScriptOrToAll) {
    const char* const notices =
        "seen = []\n"
        "def EventNotice(window, component, event, data):\n"
        "    seen.append((window, component, event, data))\n";
    writeScript("a.py", notices);
    writeScript("b.py", notices);
    ASSERT_EQ(callbacks_.DLLRunScript("a.py", nullptr, 0), 1);
    ASSERT_EQ(callbacks_.DLLRunScript("b.py", nullptr, 0), 1);
    // A host object addresses the one script it belongs to, here b.py, while null addresses all.
    // So a.py sees only the second notice, and b.py sees both in order. The -4 shows that the data
    // argument keeps its sign.
    callbacks_.DLLEventNotice(script(1)->hostObject, 1, 2, 3, -4);
    callbacks_.DLLEventNotice(nullptr, 5, 6, 7, 8);
    EXPECT_EQ(eval("sys.modules['a'].seen"), "[(5, 6, 7, 8)]");
    EXPECT_EQ(eval("sys.modules['b'].seen"), "[(1, 2, 3, -4), (5, 6, 7, 8)]");
}

TEST_F(ScriptHostTest, ADestroyedHostObjectIsForgotten) {
    writeScript("demo.py", kRecordingScript);
    ASSERT_EQ(callbacks_.DLLRunScript("demo.py", nullptr, 0), 1);
    SDLLObject* record = script(0)->hostObject;
    ASSERT_NE(record, nullptr);
    // The plug-in is told while the record still exists and drops its pointer; only afterwards
    // does the test destroy the record, so the script is not left pointing at freed memory.
    callbacks_.DLLDestroyObject(record);
    EXPECT_EQ(script(0)->hostObject, nullptr);
    hostdoubles::destroyScriptObject(record);
}

TEST_F(ScriptHostTest, TheRunningScriptIsSetOnlyDuringItsCalls) {
    writeScript("who.py",
                "import sys\n"
                "def Main(dt):\n"
                "    sys.ran_main = True\n");
    ASSERT_EQ(callbacks_.DLLRunScript("who.py", nullptr, 0), 1);
    CPythonScript* who = script(0);
    CPythonScript* seen = nullptr;
    // Main reads the running script through a function the test puts in the module
    static CPythonScript** seenSlot = nullptr;
    seenSlot = &seen;
    // Python keeps a pointer to the method definition instead of copying it, so the definition
    // must outlive the function object; static storage ensures that.
    static PyMethodDef probe = {"probe",
                                [](PyObject*, PyObject*) -> PyObject* {
                                    *seenSlot = runningScript();
                                    Py_RETURN_NONE;
                                },
                                METH_NOARGS, nullptr};
    PyObject* function = PyCFunction_New(&probe, nullptr);
    ASSERT_EQ(PyObject_SetAttrString(who->module, "Main", function), 0);
    // The module took its own reference when the attribute was set, so the one from
    // PyCFunction_New is given back here.
    Py_DECREF(function);
    // A call by name looks the attribute up in the module at that moment and therefore finds the
    // probe that replaced the script's Main. It passes no arguments, which fits METH_NOARGS.
    ASSERT_EQ(callbacks_.DLLCallScriptFunction("who.py", "Main"), 0);
    EXPECT_EQ(seen, who);
    EXPECT_EQ(runningScript(), nullptr);
}

TEST_F(ScriptHostTest, TheBuiltLibraryLoadedLikeAPlugInImportsExtensionModules) {
    writeScript("ext.py",
                "import math, json\n"
                "import _json  # a library of lib-dynload, resolved against libpython's names\n"
                "def Main(dt):\n"
                "    open('result.txt', 'w').write(json.dumps([math.floor(2.5), round(dt, 3)]))\n");
    // The library is loaded by a separate program, so its symbols are resolved as in a real
    // plug-in and not against the Python already linked into this test. The quotes keep paths with
    // blanks in one piece.
    const std::string command =
        std::string("'") + ZYL_PYHOST_LOADER + "' '" + ZYL_PYHOST_LIBRARY + "' Ext.py > loader.txt 2> loader.err";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream output("loader.txt");
    const std::string printed((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed, "started: 1\n");
    std::ifstream result("result.txt");
    const std::string written((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
    // The file is written by Main, so its presence shows that a frame ran as well as the import.
    // math.floor(2.5) gives 2, and rounding to three places hides the float error of the step.
    EXPECT_EQ(written, "[2, 0.1]");
}

TEST(ScriptStopwatch, CountsEighteenTickStepsAs1Over65535Seconds) {
    struct Case {
        std::uint32_t start;
        std::uint32_t stop;
        double seconds;
    } cases[] = {
        {0, 18u * 65535u, 1.0},
        {100, 117, 0.0},
        {100, 118, 1.0 / 65535.0},
        {0xFFFFFFF0u, 0x14u, 2.0 / 65535.0},  // the clock wrapped
    };
    // Ticks are taken as an unsigned difference, cut to whole steps of 18, and each step counts
    // 1/65535 second. From 100 to 117 is 17 ticks, no full step, so 0; 118 completes one. From
    // 0xFFFFFFF0 to 0x14 the difference wraps to 36, which is two steps.
    for (const Case& c : cases) {
        // The watch is never started, so its running bit is clear and elapsed() uses the stop
        // value set here instead of reading the host's clock.
        SStopwatch watch;
        watch.startTicks = c.start;
        watch.stopTicks = c.stop;
        EXPECT_DOUBLE_EQ(watch.elapsed(), c.seconds) << c.start << " " << c.stop;
    }
}

}  // namespace
