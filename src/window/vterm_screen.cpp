// The window's terminal model over libvterm; see vterm_screen.h.
#include "window/vterm_screen.h"

#include <array>
#include <climits>

#include "console/colour_palette.h"
#include "console/cp437.h"

namespace zem::window {

namespace {

constexpr std::array<int, 3> kFollowedRows = {25, 43, 50};
constexpr int kSizeRequest = 8;
constexpr uint8_t kDefaultForeground = 7;
constexpr uint8_t kDefaultBackground = 0;
constexpr uint32_t kWideCharacterRest = 0xffffffff;  // the cell right of a wide glyph

// ANSI numbers red 1 and blue 4, DOS the other way round.
uint8_t dosFromAnsi(int ansi) {
  // Swaps bits 0 and 2 and keeps bit 1 (green) and bit 3 (bright). ANSI 1 becomes 4, and ANSI 11
  // (1011) becomes 14 (1110), bright yellow in both.
  return uint8_t((ansi & 0b1010) | ((ansi & 1) << 2) | ((ansi >> 2) & 1));
}

// The squared distance is enough for comparing and stays within 3 * 255 * 255 = 195075.
int distance(const VgaColour& vga, const VTermColor& rgb) {
  const int r = vga.red - rgb.rgb.red, g = vga.green - rgb.rgb.green, b = vga.blue - rgb.rgb.blue;
  return r * r + g * g + b * b;
}

// The DOS colour of an RGB colour: the VGA one it is, else the nearest.
uint8_t nearestDos(const VTermColor& rgb) {
  uint8_t best = 0;
  int bestDistance = INT_MAX;
  for (int dos = 0; dos < 16; ++dos) {
    const int d = distance(vgaColour(dos), rgb);
    // An exact match has distance 0 and cannot be beaten; on a tie the lower colour number stays.
    if (d < bestDistance) {
      best = uint8_t(dos);
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

std::optional<int> followedRows(const long* arguments, int count) {
  if (count < 2 || CSI_ARG(arguments[0]) != kSizeRequest) return std::nullopt;
  // Another width refuses the whole request, even with a good height: 8;50;132 gives nothing,
  // while 8;50, 8;50;0 and 8;50;80 give 50.
  if (count >= 3 && !CSI_ARG_IS_MISSING(arguments[2]) && CSI_ARG(arguments[2]) != 0 &&
      CSI_ARG(arguments[2]) != kWindowColumns)
    return std::nullopt;
  const long rows = CSI_ARG(arguments[1]);
  for (int followed : kFollowedRows)
    if (rows == followed) return followed;
  return std::nullopt;
}

VtermScreen::VtermScreen(int rows) : rows_(rows) {
  vterm_ = vterm_new(rows, kWindowColumns);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &VtermScreen::onVtermOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer and not a copy, so the table must outlive the screen. One table
  // serves all instances because the object itself is passed along as the user pointer, which is
  // also why a VtermScreen must not change its address.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks made{};
    made.damage = &VtermScreen::onDamage;
    made.movecursor = &VtermScreen::onMoveCursor;
    made.settermprop = &VtermScreen::onProperty;
    return made;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  static const VTermParserCallbacks fallbacks = [] {
    VTermParserCallbacks made{};
    made.csi = &VtermScreen::onUnrecognisedCsi;
    return made;
  }();
  vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // Comes after the callbacks are registered, so that what the reset reports already reaches this
  // object.
  vterm_screen_reset(screen_, 1);
}

// The screen belongs to the VTerm and is freed with it.
VtermScreen::~VtermScreen() { vterm_free(vterm_); }

void VtermScreen::feed(std::string_view bytes) {
  // The callbacks run inside this call: on return the damage, cursor and title are up to date, and
  // the output and row handlers may already have been called.
  if (!bytes.empty()) vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void VtermScreen::pressKey(VTermKey key, VTermModifier modifiers) {
  // Returns nothing itself: libvterm encodes the key for the terminal's current modes and hands
  // the bytes to onVtermOutput.
  vterm_keyboard_key(vterm_, key, modifiers);
}

void VtermScreen::typeCharacter(uint32_t character, VTermModifier modifiers) {
  vterm_keyboard_unichar(vterm_, character, modifiers);
}

// Called inside the parser: the rest of the bytes already read land on the new size,
// as on a terminal that resizes at once.
void VtermScreen::setRows(int rows) {
  // A request for the present height causes neither a redraw nor a call to the handler.
  if (rows == rows_) return;
  rows_ = rows;
  vterm_set_size(vterm_, rows, kWindowColumns);
  damaged_ = true;
  // Last, so that the handler finds rows() and the cells at the new size.
  if (rowsChanged_) rowsChanged_(rows);
}

uint8_t VtermScreen::dosColour(VTermColor colour, bool foreground) const {
  // The defaults are tested first because a default colour also carries an ordinary colour value,
  // which would otherwise be converted like any other.
  if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) return kDefaultForeground;
  if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&colour)) return kDefaultBackground;
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int index = colour.indexed.idx;
    if (index < 16) return dosFromAnsi(index);
    // A palette index that stands for a VGA colour maps straight back to it; only the other
    // indexes go through RGB. The conversion changes just the local copy, as the colour is passed
    // by value.
    for (int dos = 0; dos < 16; ++dos)
      if (vgaColour(dos).nearest256 == index) return uint8_t(dos);
    vterm_screen_convert_color_to_rgb(screen_, &colour);
  }
  return nearestDos(colour);
}

ScreenCell VtermScreen::cell(int row, int column) const {
  VTermScreenCell held{};
  ScreenCell shown;
  // A position libvterm refuses reads as a blank cell in the default colours.
  if (!vterm_screen_get_cell(screen_, VTermPos{row, column}, &held)) return shown;
  // Only the first code point counts; combining marks after it are dropped.
  const uint32_t character = held.chars[0];
  // An empty cell and the right half of a wide glyph stay a space but still get their colours
  // below.
  if (character != 0 && character != kWideCharacterRest) {
    // A glyph code page 437 lacks shows as '?', so that something is seen to be there.
    shown.glyph = unicodeToCp437(char32_t(character)).value_or(uint8_t('?'));
  }
  shown.foreground = dosColour(held.fg, true);
  shown.background = dosColour(held.bg, false);
  // Swapped after the defaults are resolved, so reversed default text is 0 on 7.
  if (held.attrs.reverse) std::swap(shown.foreground, shown.background);
  return shown;
}

// Reading clears the flag, so many changes between two calls cost one redraw. It starts out true,
// which makes the first call ask for one.
bool VtermScreen::takeDamage() {
  const bool was = damaged_;
  damaged_ = false;
  return was;
}

std::optional<std::string> VtermScreen::takeTitle() {
  std::optional<std::string> title;
  // The swap leaves title_ empty until the next change; of several titles set between calls only
  // the last is returned.
  title.swap(title_);
  return title;
}

int VtermScreen::onDamage(VTermRect, void* self) {
  static_cast<VtermScreen*>(self)->damaged_ = true;
  return 1;
}

int VtermScreen::onMoveCursor(VTermPos position, VTermPos, int visible, void* self) {
  auto* screen = static_cast<VtermScreen*>(self);
  screen->cursor_.row = position.row;
  screen->cursor_.column = position.col;
  screen->cursor_.visible = visible != 0;
  // A cursor move changes no cell, yet the picture has to be drawn again.
  screen->damaged_ = true;
  return 1;
}

int VtermScreen::onProperty(VTermProp property, VTermValue* value, void* self) {
  auto* screen = static_cast<VtermScreen*>(self);
  if (property == VTERM_PROP_CURSORVISIBLE) {
    screen->cursor_.visible = value->boolean != 0;
    screen->damaged_ = true;
  } else if (property == VTERM_PROP_TITLE && value->string) {
    screen->title_ = value->string;
  }
  return 1;
}

// Window operations: the size request is followed for the heights the VGA shows; the
// title stack and the rest are a window's own business and pass unseen.
int VtermScreen::onUnrecognisedCsi(const char* leader, const long arguments[], int count,
                                   const char* intermediates, char command, void* self) {
  // A leader or intermediate makes it a different sequence with the same final letter; 0 tells
  // libvterm that it was not handled. A plain 't' returns 1 even when its size is not followed.
  if (command != 't' || (leader && *leader) || (intermediates && *intermediates)) return 0;
  if (const auto rows = followedRows(arguments, count)) static_cast<VtermScreen*>(self)->setRows(*rows);
  return 1;
}

void VtermScreen::onVtermOutput(const char* bytes, std::size_t length, void* self) {
  auto* screen = static_cast<VtermScreen*>(self);
  // The view is good only during the call, so a receiver that keeps the bytes must copy them. With
  // no receiver set they are dropped.
  if (screen->output_) screen->output_(std::string_view(bytes, length));
}

}  // namespace zem::window
