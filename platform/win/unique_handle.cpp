/*
 * Defines the one Close that needs commctrl.h, keeping that include out of the header.
 */
#include "platform/win/unique_handle.h"

#include <commctrl.h>

namespace platform {

void ImageListTraits::Close(Type h) { ImageList_Destroy(static_cast<HIMAGELIST>(h)); }

}  // namespace platform
