#include "output/head_script.h"

#include "output/runtime_files.h"
#include "output/script_string.h"
#include "output/text_lines.h"

namespace output {
namespace {

// The label goes through ScriptStringContent because it stands between single quotes; the caller's
// ending supplies the closing one.
platform::Text Option(std::u16string_view name, std::u16string_view value, std::u16string_view end) {
  return platform::Text(u"      ") + platform::Text(name) + u": '" + ScriptStringContent(value) + platform::Text(end);
}

}  // namespace

platform::Text HeadScript(const platform::Text& script_folder, const Labels& labels) {
  platform::Text folder = script_folder.empty() ? platform::Text() : script_folder + u"/";
  TextLines head;
  head.Add(u"<script type=\"text/javascript\" src=\"" + folder + kClientScript.name + u"\"></script>");
  head.Add("<script type=\"text/javascript\">");
  head.Add("document.addEventListener('DOMContentLoaded', function(event)");
  head.Add("{");
  head.Add("   var options = {");
  head.Add("      id: '$ID$',");
  head.Add(Option(u"likesText", labels.likes, u"',"));
  head.Add(Option(u"thankyouText", labels.thankyou, u"',"));
  head.Add(Option(u"votingText", labels.voting, u"',"));
  head.Add(Option(u"unlikedText", labels.unliked, u"'}"));
  head.Add("   adorio(options);");
  head.Add("});");
  head.Add("</script>");
  return head.Text();
}

}  // namespace output
