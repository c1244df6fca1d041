// The SDL window that shows the picture: a streaming texture of the picture's own size,
// scaled by the largest whole factor that fits and centred on black, nearest-neighbour;
// Alt+Enter fills the screen and back.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zem::window {

struct Placement {
  int factor = 1;
  SDL_Rect rect{};  // where the scaled picture goes in the window
};

// The largest whole factor (at least 1) at which the picture fits the output, centred.
Placement placePicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

class SdlWindow {
 public:
  // Opens the window at twice the picture's size where the display has room, else at it.
  static std::unique_ptr<SdlWindow> open(const std::string& title, int pictureWidth,
                                         int pictureHeight, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Takes a new picture (0xAARRGGBB pixels, `width` to a row) and shows it.
  void show(const uint32_t* pixels, int width, int height);
  // Shows the last picture again, placed for the window's size now.
  void present();
  void toggleFullscreen();
  void setTitle(const std::string& title);

  // What the window shows, read back from the renderer: `width` x `height` pixels.
  std::vector<uint32_t> shownPixels(int& width, int& height);
  SDL_Window* sdl() const { return window_; }

 private:
  SdlWindow() = default;
  void draw();
  bool resizeTexture(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  int windowedWidth_ = 0;  // the size before the screen was filled
  int windowedHeight_ = 0;
  bool videoStarted_ = false;
};

}  // namespace zem::window
