// The records that the skin's subclasses carry. Each is created by the
// install of its subclass and deleted by its removal.
#pragma once

#include <windows.h>

namespace skin {

// Every subclass of the skin uses this id; the program's own control
// objects take other ids.
constexpr UINT_PTR kSkinSubclassId = 100;

// No caption button is being pressed.
constexpr int kNoPressedButton = -2;

// Caption-button slots; slot 0 is never drawn.
enum CaptionSlot : int {
  kSlotMinimize = 1,
  kSlotMaximize = 2,
  kSlotClose = 3,
  kCaptionSlots = 4,
};

struct FrameRecord {
  int pressedHit = kNoPressedButton;
  bool trackingLeave = false;
  int states[kCaptionSlots] = {};
};

// Buttons and combo boxes.
struct HoverRecord {
  // Decided at install: only then is the mouse worth tracking.
  bool hoverDiffers = false;
  bool hovering = false;
};

enum EditKind : int {
  kEditPlain = 0,
  kEditListView = 1,
  kEditTreeView = 2,
  kEditRichEdit = 3,
};

struct EditRecord {
  bool hoverDiffers = false;
  bool hovering = false;
  int kind = kEditPlain;
};

}  // namespace skin
