/*
 * Walks the point list once and writes a command for each start, line or group of three curve
 * points. Closing depends on how a figure ends, so a flag carries the open state from one figure
 * to the next.
 */
#include "iconfont/svg_path_writer.h"

#include <array>
#include <charconv>

namespace iconfont {
namespace {

// Enough for most points: a command, two four-digit numbers and separators.
constexpr std::size_t kCharactersPerPoint = 12;

void AppendInteger(platform::Text& data, double value) {
  // A 64-bit integer takes at most 20 characters with its sign, so the conversion cannot run out
  // of room.
  std::array<char, 24> digits{};
  // Centring can leave half units: 12.5 is written as 13 and -0.5 as 0.
  auto whole = static_cast<long long>(RoundCoordinate(value));
  auto result = std::to_chars(digits.data(), digits.data() + digits.size(), whole);
  for (const char* digit = digits.data(); digit != result.ptr; ++digit) data.push_back(*digit);
}

void AppendPoint(platform::Text& data, const PathPoint& point) {
  AppendInteger(data, point.x);
  data += u' ';
  AppendInteger(data, point.y);
}

void AppendCommand(platform::Text& data, char16_t command, const PathPoint& point) {
  data += command;
  AppendPoint(data, point);
}

}  // namespace

platform::Text WriteSvgPathData(const GlyphPath& path) {
  using namespace point_type;
  platform::Text data;
  data.reserve(path.size() * kCharactersPerPoint);
  bool figure_open = false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) data += u' ';
    switch (path[i].type & ~(kDashMode | kMarker)) {
      case kStart:
        if (figure_open) data += u"Z ";
        AppendCommand(data, u'M', path[i]);
        figure_open = true;
        break;
      case kLine:
        AppendCommand(data, u'L', path[i]);
        break;
      case kBezier:
      case kBezier | kClose:
        // A curve needs this point and the next two; a shorter rest is not read past the end.
        if (i + 2 >= path.size()) break;
        AppendCommand(data, u'C', path[i]);
        data += u", ";
        AppendPoint(data, path[i + 1]);
        data += u", ";
        AppendPoint(data, path[i + 2]);
        // With the loop's own step this passes all three points. A close flag on the third is
        // never looked at, so the figure still counts as open when the next one starts.
        i += 2;
        break;
      case kLine | kClose:
        AppendCommand(data, u'L', path[i]);
        data += u"Z ";
        figure_open = false;
        break;
      default:
        break;
    }
  }
  return data;
}

}  // namespace iconfont
