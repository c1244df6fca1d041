// The SDL window; see sdl_window.h.
#include "window/sdl_window.h"

#include <algorithm>

namespace zem::window {

namespace {

constexpr int kStartFactor = 2;

// Whether the display the window opens on has room for the picture at `factor`.
bool displayHolds(int width, int height, int factor) {
  SDL_Rect usable{};
  // The usable bounds leave out docks and task bars. When they cannot be had, the answer is no and
  // the window opens at the picture's own size.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return false;
  return usable.w >= width * factor && usable.h >= height * factor;
}

}  // namespace

// A 640x400 picture in a 1920x1080 output fits 3 times across but 2 times down, so the factor is 2
// and the rectangle is 1280x800 at (320, 140).
Placement placePicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
  Placement placed;
  // Guards the divisions; for an empty picture the factor keeps its default of 1.
  if (pictureWidth > 0 && pictureHeight > 0)
    placed.factor = std::max(1, std::min(outputWidth / pictureWidth, outputHeight / pictureHeight));
  placed.rect.w = pictureWidth * placed.factor;
  placed.rect.h = pictureHeight * placed.factor;
  // Negative when the output is smaller than the picture, which then loses the same amount on both
  // sides.
  placed.rect.x = (outputWidth - placed.rect.w) / 2;
  placed.rect.y = (outputHeight - placed.rect.h) / 2;
  return placed;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int pictureWidth,
                                           int pictureHeight, std::string& error) {
  // Owned from the start, so each early return below runs the destructor, which releases just what
  // was made so far.
  std::unique_ptr<SdlWindow> made(new SdlWindow);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video: ") + SDL_GetError();
    return nullptr;
  }
  // Set only after the start succeeded, so the destructor's quit matches exactly one init.
  made->videoStarted_ = true;
  // The cells' pixels stay square blocks at every factor.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  const int factor = displayHolds(pictureWidth, pictureHeight, kStartFactor) ? kStartFactor : 1;
  made->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   pictureWidth * factor, pictureHeight * factor,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (made->window_) made->renderer_ = SDL_CreateRenderer(made->window_, -1, 0);
  // Covers both failures, as without a window no renderer is made.
  if (!made->renderer_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(made->window_, pictureWidth, pictureHeight);
  if (!made->resizeTexture(pictureWidth, pictureHeight)) {
    error = std::string("cannot make the window's picture: ") + SDL_GetError();
    return nullptr;
  }
  return made;
}

SdlWindow::~SdlWindow() {
  // Goes in reverse order of creation: destroying a renderer frees its textures, so the texture
  // must go before it.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The old picture is lost with its texture, and the new one has no defined content until show
// uploads pixels.
bool SdlWindow::resizeTexture(int width, int height) {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  pictureWidth_ = width;
  pictureHeight_ = height;
  return texture_ != nullptr;
}

// A picture of another height (43 rows are shorter): a window at a whole factor of the
// old picture keeps that factor.
void SdlWindow::show(const uint32_t* pixels, int width, int height) {
  if (width != pictureWidth_ || height != pictureHeight_) {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &outputWidth, &outputHeight);
    // Has to be worked out before resizeTexture overwrites the old picture size. A 640x400 picture
    // in a 1280x800 window fits exactly at factor 2, so a new 640x344 picture makes the window
    // 1280x688. A window with black borders keeps its size.
    const Placement before = placePicture(outputWidth, outputHeight, pictureWidth_, pictureHeight_);
    const bool fitted = before.rect.w == outputWidth && before.rect.h == outputHeight;
    if (!resizeTexture(width, height)) return;
    SDL_SetWindowMinimumSize(window_, width, height);
    const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (fitted && !fullscreen) SDL_SetWindowSize(window_, width * before.factor, height * before.factor);
  }
  // The pitch is in bytes, not pixels: four for each pixel of a row.
  SDL_UpdateTexture(texture_, nullptr, pixels, width * int(sizeof(uint32_t)));
  present();
}

// Only fills the back buffer, so that shownPixels can read it before it is presented. The
// renderer's output size is in real pixels, which can be more than the window size on a
// high-density display.
void SdlWindow::draw() {
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const Placement placed = placePicture(outputWidth, outputHeight, pictureWidth_, pictureHeight_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &placed.rect);
}

void SdlWindow::present() {
  draw();
  SDL_RenderPresent(renderer_);
}

// The window's own size is put back by hand: without a window manager nobody else does.
void SdlWindow::toggleFullscreen() {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  } else {
    // Must be read before the switch; afterwards it would be the size of the screen.
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  present();
}

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

// Read before presenting, as the renderer's back buffer is only defined then.
std::vector<uint32_t> SdlWindow::shownPixels(int& width, int& height) {
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<uint32_t> pixels(std::size_t(width) * std::size_t(height));
  draw();
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                       width * int(sizeof(uint32_t)));
  // Puts the frame just read on the window, so that the returned pixels and the display agree.
  SDL_RenderPresent(renderer_);
  return pixels;
}

}  // namespace zem::window
