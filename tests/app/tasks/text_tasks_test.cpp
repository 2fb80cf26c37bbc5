// The tasks that act on other programs' text: reading aloud, the clipboard,
// replacing the selection, the icon bar and keyboard-layout conversion.
#include "app/tasks/text_tasks.h"

#include <gtest/gtest.h>

#include "app/capture/clipboard.h"
#include "app/tasks/layout_conversion.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "tests/app/tasks/task_fixture.h"

namespace {

using task_testing::RunTask;
using task_testing::TaskTest;
using namespace windows::tasks;

// What the stand-ins for the selection, the player and the paste saw.
struct Seen {
  static inline std::wstring selection;
  static inline bool trimmed = false;
  static inline std::wstring spoken;
  static inline LanguageId language = 0;
  static inline ServiceId service = 0;
  static inline int speaks = 0;
  static inline std::wstring pasted;
  static inline int pastes = 0;

  // The value of trimmed means something only once a capture has run in the current test; the
  // other members start out empty or zero.
  static void Reset() {
    selection.clear();
    spoken.clear();
    pasted.clear();
    speaks = pastes = 0;
    language = 0;
    service = 0;
    // The capture trims before it tests for emptiness. A selection of blanks therefore counts as
    // nothing captured when trimming is asked for, and as text when it is not.
    SetSelectionCaptureForTesting([](std::wstring& text, bool trim) {
      trimmed = trim;
      text = selection;
      if (trim) TrimText(text);
      return !text.empty();
    });
    SetSpeakerForTesting([](const std::wstring& text, LanguageId l, ServiceId s) {
      spoken = text;
      language = l;
      service = s;
      ++speaks;
      return true;
    });
    SetSelectionReplacerForTesting([](const std::wstring& text) {
      pasted = text;
      ++pastes;
      return true;
    });
  }
};

std::wstring Clipboard() {
  std::wstring text;
  GetClipboardText(text, 0);
  return text;
}

class TextTaskTest : public TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    Seen::Reset();
  }
};

TEST_F(TextTaskTest, ListenReadsTheGivenTextOrItsTranslation) {
  // With the flag false the text is read as it was given, apart from the blanks around it: " Hallo
  // " is spoken as "Hallo", and language 23 and service 7 reach the speaker unchanged.
  RunTask(std::make_unique<TaskListenText>(window_.hwnd(), kTextGiven, L" Hallo ", 23, false, 7),
          record_);
  EXPECT_EQ(Seen::spoken, L"Hallo");
  EXPECT_EQ(Seen::language, 23);
  EXPECT_EQ(Seen::service, 7u);

  // With the flag true the text is translated first. The speaker then gets 23, the language of the
  // translation, and not the 17 that the task was given for the source.
  Seen::selection = L"cat";
  RunTask(std::make_unique<TaskListenText>(window_.hwnd(), kTextFromSelection, L"", 17, true),
          record_);
  EXPECT_EQ(Seen::spoken, L"t1(en>de:cat)");
  EXPECT_EQ(Seen::language, 23);
  EXPECT_TRUE(window_.reports.empty());
}

TEST_F(TextTaskTest, ListenReadsAFailedTranslationsErrorInTheProgramsLanguage) {
  // Service 4 fails, so the text that is read is the error message. It is not in the target
  // language, which is why the speaker must not be given 23.
  Activate({4}, kTranslationServices);
  record_.text = L"left behind";
  RunTask(std::make_unique<TaskListenText>(window_.hwnd(), kTextFromRecord, L"", 17, true),
          record_);
  EXPECT_EQ(Seen::spoken, L"No data returned (timeout while sending data).");
  EXPECT_NE(Seen::language, 23);

  // Nothing captured: nothing is read.
  Seen::speaks = 0;
  // The selection is still empty after Reset, so the capture answers false. The counter was zeroed
  // because the run above did speak.
  RunTask(std::make_unique<TaskListenText>(window_.hwnd(), kTextFromSelection, L"", 17, false),
          record_);
  EXPECT_EQ(Seen::speaks, 0);
}

TEST_F(TextTaskTest, CopyTranslationPutsTheTranslationOrErrorOnTheClipboard) {
  // The text placed here marks the clipboard: if the task wrote anything without a selection, even
  // an empty text, the marker would be gone.
  ASSERT_TRUE(SetClipboardText(L"user's own"));
  RunTask(std::make_unique<TaskCopyTranslation>(window_.hwnd()), record_);
  EXPECT_EQ(Clipboard(), L"user's own");  // no selection: nothing done

  Seen::selection = L" tree ";
  RunTask(std::make_unique<TaskCopyTranslation>(window_.hwnd()), record_);
  EXPECT_TRUE(Seen::trimmed);
  EXPECT_EQ(Clipboard(), L"t1(en>de:tree)");

  // The selection is still " tree ", so only the service differs. The error message takes the
  // place of the translation on the clipboard.
  Activate({3}, kTranslationServices);
  RunTask(std::make_unique<TaskCopyTranslation>(window_.hwnd()), record_);
  EXPECT_EQ(Clipboard(), L"Script service error.");
}

TEST_F(TextTaskTest, ReplaceKeepsTheBlankAfterAShortSelection) {
  // The key keeps its trailing blank because the selection is sent untrimmed. The answer "Sonne"
  // has none, so the blank in the pasted "Sonne " is put back by the task.
  known_["1:sun "] = "Sonne";
  Seen::selection = L"sun ";
  RunTask(std::make_unique<TaskReplaceSelection>(window_.hwnd()), record_);
  EXPECT_FALSE(Seen::trimmed);
  EXPECT_EQ(Seen::pastes, 1);
  EXPECT_EQ(Seen::pasted, L"Sonne ");
}

TEST_F(TextTaskTest, TranslateClipboardKeepsTheFirstPartForShortTexts) {
  // A blank line separates the two parts of the answer. Only "Bank" reaches the clipboard, and
  // "Ufer" is dropped.
  known_["1:bank"] = "Bank\r\n\r\nUfer";
  ASSERT_TRUE(SetClipboardText(L"bank"));
  RunTask(std::make_unique<TaskTranslateClipboard>(window_.hwnd()), record_);
  EXPECT_EQ(Clipboard(), L"Bank");
}

TEST_F(TextTaskTest, CopySelectionJoinsLinesWhenAsked) {
  GetOptions().remove_line_breaks = true;
  // The carriage return and line feed together become one blank, not two.
  Seen::selection = L"one\r\ntwo";
  RunTask(std::make_unique<TaskCopySelection>(window_.hwnd()), record_);
  EXPECT_EQ(Clipboard(), L"one two");
}

TEST_F(TextTaskTest, IconsAreAskedForOnlyWithASelection) {
  RunTask(std::make_unique<TaskShowIcons>(window_.hwnd()), record_);
  EXPECT_TRUE(window_.reports.empty());
  Seen::selection = L"word";
  RunTask(std::make_unique<TaskShowIcons>(window_.hwnd()), record_);
  ASSERT_EQ(window_.reports.size(), 1u);
  EXPECT_EQ(window_.reports[0].message, WM_SHOW_ICONS);
}

// Turns a number into a layout handle without loading a layout. Windows keeps the language
// identifier in the low word: 0x0409 is US English and 0x040D is Hebrew.
HKL Layout(uintptr_t value) { return reinterpret_cast<HKL>(value); }

TEST(LayoutConversionTest, HebrewAndUsEnglishKeepTheirFixedPairs) {
  const HKL hebrew = Layout(0x040D040D);
  const HKL english = Layout(0x04090409);
  // The last four rows are the first four turned around, so a character converted one way comes
  // back the other way: the apostrophe gives w from Hebrew, and w gives the apostrophe from
  // English.
  const struct {
    HKL from;
    HKL to;
    wchar_t in;
    wchar_t out;
  } cases[] = {
      {hebrew, english, L'\'', L'w'}, {hebrew, english, L',', L'\''}, {hebrew, english, L'.', L'/'},
      {hebrew, english, L'/', L'q'},  {english, hebrew, L'\'', L','}, {english, hebrew, L'/', L'.'},
      {english, hebrew, L'q', L'/'},  {english, hebrew, L'w', L'\''},
  };
  for (const auto& c : cases) {
    // Starts from zero for each row, so a value left by the row before cannot pass for a result.
    wchar_t mapped = 0;
    ASSERT_TRUE(MapLayoutCharacter(c.in, c.from, c.to, mapped)) << static_cast<int>(c.in);
    EXPECT_EQ(mapped, c.out) << static_cast<int>(c.in);
  }
}

TEST(LayoutConversionTest, OtherCharactersGoThroughTheirKeys) {
  const HKL english = Layout(0x04090409);
  wchar_t mapped = 0;
  // The same layout on both sides gives back what was typed, shifted or not.
  ASSERT_TRUE(MapLayoutCharacter(L'a', english, english, mapped));
  EXPECT_EQ(mapped, L'a');
  ASSERT_TRUE(MapLayoutCharacter(L'A', english, english, mapped));
  EXPECT_EQ(mapped, L'A');
  // No key of the US layout types this Chinese character, so there is nothing to map.
  EXPECT_FALSE(MapLayoutCharacter(L'\x4E2D', english, english, mapped));

  std::wstring converted = L"stale";
  // MapLayoutCharacter accepts the same layout on both sides, but converting a whole text that way
  // answers false. The old content of the output is cleared, so a caller is not left with stale
  // text.
  EXPECT_FALSE(ConvertLayoutText(L"abc", english, english, converted));
  EXPECT_TRUE(converted.empty());
}

TEST(LayoutConversionTest, TheBeginningOfTheTextChoosesTheLayout) {
  const HKL latin = Layout(0x04090409);
  const HKL cyrillic = Layout(0x04190419);
  // Takes the place of asking Windows what a layout can type: ASCII for the Latin one, U+0400 to
  // U+04FF for the Cyrillic one. The result then does not depend on the machine's layouts.
  auto typeable = [&](wchar_t c, HKL layout) {
    return layout == latin ? c < 0x80 : (c >= 0x400 && c < 0x500);
  };
  // 300 Latin letters then 300 Cyrillic: only the first 512 count.
  std::wstring text = std::wstring(300, L'a') + std::wstring(300, L'\x0430');
  // The first 512 characters hold 300 Latin and 212 Cyrillic letters, so Latin wins. Counting all
  // 600 would give a tie, which Cyrillic would win by being listed first.
  EXPECT_EQ(ChooseSourceLayout(text, {cyrillic, latin}, typeable), latin);
  // Now the first 512 hold 250 Latin and 262 Cyrillic letters, so Cyrillic wins although Latin is
  // listed first.
  text = std::wstring(250, L'a') + std::wstring(350, L'\x0430');
  EXPECT_EQ(ChooseSourceLayout(text, {latin, cyrillic}, typeable), cyrillic);
  // A tie goes to the earlier layout.
  EXPECT_EQ(ChooseSourceLayout(L"12", {cyrillic, latin}, [](wchar_t, HKL) { return true; }),
            cyrillic);
  // Without layouts to choose from, the answer is a null handle.
  EXPECT_EQ(ChooseSourceLayout(L"x", {}, typeable), nullptr);

  EXPECT_EQ(NextLayout(latin, {latin, cyrillic}), cyrillic);
  // After the last layout the choice wraps round to the first.
  EXPECT_EQ(NextLayout(cyrillic, {latin, cyrillic}), latin);
}

}  // namespace
