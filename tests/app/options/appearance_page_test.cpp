/*
 * Drives the appearance page inside an options window: a test sets GetOptions(), opens the page,
 * works its controls with the messages a user would cause, presses Apply and compares the options
 * and the logged change codes. Options must be set before Open, because the page fills its
 * controls from them. Apply in turn stores what the controls show, so a stored value the page
 * cannot show is replaced even if the user never touched it. The conversion between transparency
 * percent and opacity is checked on its own, without a window.
 */
#include "app/windows/options/page_appearance.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "tests/app/options/services_test_host.h"
#include "tests/support/test_paths.h"

namespace {

using options_tests::Log;
using options_tests::PageHost;

// The fraction is cut from the transparent share: for 10 percent, 255 * 10 / 100 gives 25 and the
// opacity is 230. Opacity stops at 25, so 91 and 95 percent store the same value and both come
// back as 90. The way back rounds to the nearest percent: 253 is 0.78 percent transparent and
// shows as 1.
TEST(TransparencyTest, PercentAndOpacityConvertBothWays) {
  struct Case {
    unsigned percent;
    uint8_t opacity;
    unsigned shownAgain;
  } cases[] = {{0, 255, 0}, {1, 253, 1}, {10, 230, 10}, {90, 26, 90}, {91, 25, 90}, {95, 25, 90}};
  for (const Case& c : cases) {
    EXPECT_EQ(windows::TransparencyPercentToOpacity(c.percent), c.opacity) << c.percent;
    EXPECT_EQ(windows::OpacityToTransparencyPercent(c.opacity), c.shownAgain) << c.percent;
  }
  EXPECT_EQ(windows::OpacityToTransparencyPercent(217), 15u);  // the default
  // Full transparency would be 100 percent; the result is held at 90.
  EXPECT_EQ(windows::OpacityToTransparencyPercent(0), 90u);
}

class TestPageAppearance : public windows::PageAppearance {
 public:
  explicit TestPageAppearance(std::wstring themes) : themes_(std::move(themes)) {}

 protected:
  // Points the page at the test's temporary folder, so the themes on offer don't depend on the
  // machine.
  std::wstring ThemesFolder() const override { return themes_; }

 private:
  std::wstring themes_;
};

class AppearancePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before any Open so the page finds a theme to list; the tests use only its name, so
    // an empty JSON object is enough.
    ASSERT_TRUE(testing_support::WriteFileBytes(themes_.Child(L"Dark.json"), "{}"));
  }
  void Open() {
    auto page = std::make_unique<TestPageAppearance>(themes_.path());
    // Taken before the move, since the host owns the page from then on; the pointer is good only
    // while the host keeps the page.
    page_ = page.get();
    ASSERT_TRUE(host_.Open(std::move(page), 14, L"Appearance"));
  }
  HWND Item(int id) const { return ::GetDlgItem(page_->hwnd(), id); }
  bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
  void Choose(int comboId, const wchar_t* text) const {
    HWND combo = Item(comboId);
    // CB_SETCURSEL sends no notification to the parent, so CBN_SELCHANGE follows by hand; without
    // it the page would not learn of the choice. A text that is not in the list gives -1 and stops
    // here.
    const LRESULT index =
        ::SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(text));
    ASSERT_GE(index, 0) << text;
    ::SendMessageW(combo, CB_SETCURSEL, index, 0);
    ::SendMessageW(page_->hwnd(), WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
  }
  std::wstring Selected(int comboId) const { return wingui::GetText(Item(comboId)); }

  // Members are destroyed in reverse order, so the folder and the log outlive the host that uses
  // them.
  testing_support::TempFolder themes_;
  Log log_;
  PageHost host_{log_};
  TestPageAppearance* page_ = nullptr;
};

TEST_F(AppearancePageTest, AThemeFileDisablesTheColourButtonsAndIsStoredByName) {
  Open();
  EXPECT_EQ(Selected(IDC_APPEARANCE_THEME), windows::PageAppearance::kDefaultThemeText);
  EXPECT_TRUE(Enabled(IDC_APPEARANCE_COLOR_BACK));

  Choose(IDC_APPEARANCE_THEME, L"Dark");
  for (int id : {IDC_APPEARANCE_COLOR_BACK, IDC_APPEARANCE_COLOR_TEXT, IDC_APPEARANCE_COLOR_FRAME})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(host_.ApplyEnabled());
  host_.Press(windows::kOptionsApply);
  EXPECT_EQ(GetOptions().theme_name, L"Dark");
  // A changed theme name reports 9; the second Apply, with the name unchanged, reports 10. Going
  // back to the default text stores an empty name and counts as a change again.
  EXPECT_EQ(log_, (Log{"changed 9"}));

  log_.clear();
  host_.Press(windows::kOptionsApply);
  EXPECT_EQ(log_, (Log{"changed 10"})) << "every Apply re-skins";

  log_.clear();
  Choose(IDC_APPEARANCE_THEME, windows::PageAppearance::kDefaultThemeText);
  EXPECT_TRUE(Enabled(IDC_APPEARANCE_COLOR_FRAME));
  host_.Press(windows::kOptionsApply);
  EXPECT_EQ(GetOptions().theme_name, L"");
  EXPECT_EQ(log_, (Log{"changed 9"}));
}

TEST_F(AppearancePageTest, TheStoredThemeOpensSelectedWithTheColourButtonsOff) {
  GetOptions().theme_name = L"Dark";
  Open();
  EXPECT_EQ(Selected(IDC_APPEARANCE_THEME), L"Dark");
  EXPECT_FALSE(Enabled(IDC_APPEARANCE_COLOR_TEXT));
}

TEST_F(AppearancePageTest, ApplyWritesTheShownValuesAndRewritesTheTransparency) {
  Options& options = GetOptions();
  // Neither 20 nor the frame thickness of 40 can be shown, so the boxes fall back to 5 and 2. The
  // icon bits 2 and 8 come up as the dictionary and copy boxes, and the listen box stays clear.
  options.popup_timeout = 20;  // from a hand-edited file
  options.popup_icons = 2 | 8;
  options.popup_window_frame_thickness = 40;
  Open();
  EXPECT_EQ(Selected(IDC_APPEARANCE_TIMEOUT), L"5");
  EXPECT_TRUE(::IsWindowVisible(Item(IDC_APPEARANCE_SECONDS)));
  EXPECT_EQ(Selected(IDC_APPEARANCE_FRAME), L"2");
  EXPECT_EQ(wingui::GetText(Item(IDC_APPEARANCE_TRANSPARENCY)), L"15");
  EXPECT_TRUE(page_->IsChecked(IDC_APPEARANCE_ICON_DICTIONARY));
  EXPECT_FALSE(page_->IsChecked(IDC_APPEARANCE_ICON_LISTEN));
  EXPECT_TRUE(page_->IsChecked(IDC_APPEARANCE_ICON_COPY));

  Choose(IDC_APPEARANCE_TIMEOUT, L"Disabled");
  EXPECT_FALSE(::IsWindowVisible(Item(IDC_APPEARANCE_SECONDS)));
  wingui::SetText(Item(IDC_APPEARANCE_TRANSPARENCY), L"95");
  page_->SetChecked(IDC_APPEARANCE_ICON_DICTIONARY, false);
  page_->SetChecked(IDC_APPEARANCE_ICON_COPY, false);
  host_.Press(windows::kOptionsApply);
  EXPECT_EQ(options.popup_timeout, 0);
  // 95 percent is limited to opacity 25, which reads back as 90, so the field is rewritten to show
  // what was really stored.
  EXPECT_EQ(options.transparency, 25);
  EXPECT_EQ(wingui::GetText(Item(IDC_APPEARANCE_TRANSPARENCY)), L"90");
  EXPECT_FALSE(host_.ApplyEnabled()) << "the rewrite is no change of the user's";
  EXPECT_EQ(options.popup_icons, 0);
  EXPECT_EQ(options.popup_window_frame_thickness, 2);

  struct Typed {
    const wchar_t* text;
    uint8_t stored;
    const wchar_t* shown;
  } typed[] = {{L"", 255, L"0"}, {L"0", 255, L"0"}, {L"99999999999", 25, L"90"}};
  for (const Typed& t : typed) {
    wingui::SetText(Item(IDC_APPEARANCE_TRANSPARENCY), t.text);
    host_.Press(windows::kOptionsApply);
    EXPECT_EQ(options.transparency, t.stored) << t.text;
    EXPECT_EQ(wingui::GetText(Item(IDC_APPEARANCE_TRANSPARENCY)), t.shown) << t.text;
  }
}

TEST_F(AppearancePageTest, APickedColourEnablesApplyAndTheIconsHaveTooltips) {
  Open();
  // Turned off first, so that only the colour message can be what enables it.
  host_.DisableApply();
  ::SendMessageW(page_->hwnd(), WM_COLOR_CHANGED, 0, 0);
  EXPECT_TRUE(host_.ApplyEnabled());
  // The icon buttons carry their tooltips.
  TOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = page_->hwnd();
  info.uId = reinterpret_cast<UINT_PTR>(Item(IDC_APPEARANCE_ICON_REPLACE));
  // With this flag uId is a window handle, not a number; the tooltip control finds the tool by
  // hwnd and uId together.
  info.uFlags = TTF_IDISHWND;
  wchar_t text[80] = {};
  info.lpszText = text;
  ::SendMessageW(page_->tooltip_window(), TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(text, L"Show replace selected text icon");
}

}  // namespace
