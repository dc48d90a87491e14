// Text of the SDL window backend: the font book renders, the renderer takes it as a texture.
#include "platform/sdl/sdl_platform.h"

namespace eng {

TextureId SdlPlatform::TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color, int* w,
                                   int* h) {
  return TextTexture(utf8, face, pixelSize, color, false, w, h);
}

TextureId SdlPlatform::TextTexture(const std::string& utf8, FontFace face, int pixelSize, Color color,
                                   bool bold, int* w, int* h) {
  if (w) *w = 0;
  if (h) *h = 0;
  Bitmap bmp = fonts_->Render(utf8, face, pixelSize, color, bold);
  TextureId id = bmp.width > 0 ? CreateTexture(bmp) : 0;
  if (id) {
    if (w) *w = bmp.width;
    if (h) *h = bmp.height;
  }
  return id;
}

}  // namespace eng
