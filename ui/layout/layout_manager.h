// Mixed into a resizable window: its child controls, each registered once
// with up to four edge rules, are placed again on every resize, measured
// against the client size at the time the first of them was registered.
#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/gui/window_util.h"
#include "ui/layout/layout_item.h"
#include "ui/layout/layout_rule.h"

namespace layout {

using RulePtr = std::unique_ptr<LayoutRule>;

// T is the window class that derives from this one, and it must offer a const hwnd(). Children are
// placed in the order they were registered, which matters when one child's rule refers to another:
// the child referred to should come first, so that it has already moved.
template <class T>
class LayoutManager {
 public:
  virtual ~LayoutManager() = default;

  // Runs after the rules have placed every child.
  virtual void OnLayout() {}
  // The minimum tracking size of the window.
  virtual SIZE GetMinSize() { return SIZE{0, 0}; }

  // A null rule leaves that edge without a rule of its own. The rules are taken over by value, so
  // they are destroyed if the call returns false.
  bool AddControl(HWND child, RulePtr left, RulePtr top, RulePtr right, RulePtr bottom) {
    HWND parent = parent_hwnd();
    if (!child || !parent) return false;
    // The first child fixes the size that all later growth is measured from, so the window should
    // have its designed size by now.
    if (items_.empty()) {
      wingui::ModifyStyle(parent, 0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
      RECT client = wingui::GetClientRect(parent);
      // A client rectangle starts at 0, 0, so right and bottom are its width and height.
      initialSize_ = SIZE{client.right, client.bottom};
    }
    auto item = std::make_unique<LayoutItem>();
    item->window = child;
    item->left = std::move(left);
    item->top = std::move(top);
    item->right = std::move(right);
    item->bottom = std::move(bottom);
    GetChildRectIn(parent, child, item->initialRect);
    items_.push_back(std::move(item));
    return true;
  }
  // An id without a control yields a null window, which the other overload rejects.
  bool AddControl(int id, RulePtr left, RulePtr top, RulePtr right, RulePtr bottom) {
    return AddControl(::GetDlgItem(parent_hwnd(), id), std::move(left), std::move(top),
                      std::move(right), std::move(bottom));
  }

  void UpdateLayout() {
    HWND parent = parent_hwnd();
    RECT client = wingui::GetClientRect(parent);
    const SIZE now{client.right, client.bottom};
    for (const auto& item : items_) ApplyRule(*item, now);
    // Called before the redraw, so that children moved by an override show up in the same paint.
    OnLayout();
    ::RedrawWindow(parent, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }

  void ApplyRule(const LayoutItem& item, SIZE now) {
    ApplyItemRule(parent_hwnd(), item, initialSize_, now);
  }

  // The next AddControl finds the list empty and measures the client size afresh.
  void Clear() { items_.clear(); }

  bool GetChildRect(HWND child, RECT& rect) const {
    return GetChildRectIn(parent_hwnd(), child, rect);
  }
  bool GetChildRect(int id, RECT& rect) const {
    return GetChildRect(::GetDlgItem(parent_hwnd(), id), rect);
  }
  bool OffsetControl(HWND child, int dy) { return OffsetChild(parent_hwnd(), child, dy); }
  bool OffsetControl(int id, int dy) { return OffsetControl(::GetDlgItem(parent_hwnd(), id), dy); }

  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT&) {
    // A minimized window has no useful client area to lay children out in, so they keep their
    // places until it is restored.
    if (msg == WM_SIZE && wparam != SIZE_MINIMIZED) {
      UpdateLayout();
    } else if (msg == WM_GETMINMAXINFO) {
      SIZE minimum = GetMinSize();
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = POINT{minimum.cx, minimum.cy};
    }
    // False for the messages acted on too, so that the window's own handling can still run.
    return false;
  }

  SIZE initial_size() const { return initialSize_; }
  const std::vector<std::unique_ptr<LayoutItem>>& items() const { return items_; }

 private:
  HWND parent_hwnd() const { return static_cast<const T*>(this)->hwnd(); }

  std::vector<std::unique_ptr<LayoutItem>> items_;
  SIZE initialSize_ = {0, 0};
};

}  // namespace layout
