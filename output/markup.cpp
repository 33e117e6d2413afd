/*
 * Puts the button's HTML together one element line at a time in a TextLines buffer.
 */
#include "output/markup.h"

#include "output/text_lines.h"

namespace output {

platform::Text Markup(const platform::Text& svg_path_data, const platform::Text& likes_text) {
  TextLines html;
  html.Add("<div id=\"$ID$\">");
  html.Add("<span class=\"icon\">");
  html.Add("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\">");
  html.Add(u"<path d=\"" + svg_path_data + u"\"/>");
  html.Add("</svg>");
  html.Add("</span>");
  html.Add("<span class=\"count\">0</span>");
  // The label is taken as HTML, so tags and entities in it keep working.
  html.Add(u"<span class=\"text\">&nbsp;" + likes_text + u"</span>");
  html.Add("</div>");
  return html.Text();
}

}  // namespace output
