#include "host/cli/completion_script.h"

#include <map>
#include <vector>

namespace host {
namespace {

// What a word completes to, by the name of the operand or of the option's
// value; _adorio_host_complete in the script knows each kind, "-" is none.
const std::map<std::string, std::string> kKinds = {
    {"PROJECT", "project"},     {"OUTDIR", "folder"},   {"SOURCE", "folder"},   {"DIR", "folder"},
    {"PATH", "extension"},      {"OUT.png", "png"},     {"ELEMENT", "element"}, {"ELEMENT|--all", "element"},
    {"Name=Value", "property"}, {"LIBRARY", "library"}, {"COMMAND", "command"},
};

// The helpers and the completion function, which read the tables below them.
constexpr const char* kScript = R"script(# bash completion for adorio-host, written by "adorio-host completion bash"
# from the program's own command line.

# The element ids of a project's buttons, from its "button ELEMENT ..." lines.
_adorio_host_elements() {
  [[ -f $1 ]] || return
  COMPREPLY=($(compgen -W "$(LC_ALL=C grep -a '^button Adorio[0-9]* ' "$1" 2>/dev/null | cut -d' ' -f2)" -- "$cur"))
}

# Name= for every property the extension lists; the host command is "$@".
_adorio_host_properties() {
  compopt -o nospace
  COMPREPLY=($(compgen -W "$("$@" properties 2>/dev/null | sed -n 's/^\([A-Za-z]*\) (.*/\1=/p')" -- "$cur"))
}

# The icon libraries of the font library, whose names hold spaces.
_adorio_host_libraries() {
  local IFS=$'\n' name
  COMPREPLY=()
  for name in $("$@" libraries 2>/dev/null); do
    [[ $name == "${cur//\\ / }"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
  done
}

# The current word as a word of the kind $1; $project and $host are the caller's.
_adorio_host_complete() {
  case $1 in
    project) _filedir prj ;;
    folder) _filedir -d ;;
    png) _filedir png ;;
    extension) _filedir pwx ;;
    element) _adorio_host_elements "$project" ;;
    property) _adorio_host_properties "${host[@]}" ;;
    library) _adorio_host_libraries "${host[@]}" ;;
    command) COMPREPLY=($(compgen -W "$_adorio_host_commands" -- "$cur")) ;;
  esac
}

# The kind of value option $2 of command $1 takes ("?" before it when it may
# be left out), the program's own options holding for every command; nothing
# for a flag.
_adorio_host_value() {
  local key
  for key in "$1 $2" " $2"; do
    if [[ ${_adorio_host_values["$key"]+set} ]]; then
      echo "${_adorio_host_values["$key"]}"
      return
    fi
  done
}

_adorio_host() {
  local cur prev words cword
  _init_completion -n = || return

  # The command, its operands so far (options and their values apart) and
  # the host as invoked, with the program's own options.
  local i word value command="" operands=() host=("${words[0]}")
  for ((i = 1; i < cword; i++)); do
    word=${words[i]}
    if [[ $word == -*=* ]]; then
      continue
    elif [[ $word == -* ]]; then
      value=$(_adorio_host_value "$command" "$word")
      if [[ -n $value ]] && ((i + 1 < cword)) && [[ $value != \?* || ${words[i + 1]} != -* ]]; then
        [[ ${_adorio_host_values[" $word"]+set} ]] && host+=("$word" "${words[i + 1]}")
        ((i++))
      fi
    elif [[ -z $command ]]; then
      command=$word
    else
      operands+=("$word")
    fi
  done
  local project=${operands[0]-}

  if [[ $prev == -* && $prev != *=* ]]; then
    value=$(_adorio_host_value "$command" "$prev")
    if [[ -n $value && ($value != \?* || $cur != -*) ]]; then
      _adorio_host_complete "${value#\?}"
      return
    fi
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "${_adorio_host_options[${command:--}]-}" -- "$cur"))
  elif [[ -z $command ]]; then
    _adorio_host_complete command
  else
    # The operand's kind by its place; the last one, ending in "...", repeats.
    local kinds=(${_adorio_host_operands[$command]-})
    local kind=${kinds[${#operands[@]}]-}
    [[ -z $kind && ${#kinds[@]} -gt 0 && ${kinds[-1]} == *... ]] && kind=${kinds[-1]}
    _adorio_host_complete "${kind%...}"
  fi
}

)script";

std::string KindOf(const std::string& name) {
  auto kind = kKinds.find(name);
  return kind == kKinds.end() ? "-" : kind->second;
}

// The command's options, the hidden ones too (--all stands for --reset's
// value), but not its help flag.
std::vector<const CLI::Option*> Options(const CLI::App& app, bool positional) {
  return app.get_options([&](const CLI::Option* option) {
    return option->get_positional() == positional && (positional || option != app.get_help_ptr() || !app.get_parent());
  });
}

bool Repeats(const CLI::Option& option) {
  return option.get_items_expected_max() >= CLI::detail::expected_max_vector_size;
}

// `names` as a bash word list.
std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

// Each option's long names, and the kind of value of those that take one.
void AddOptions(const CLI::App& app, const std::string& key, std::string& options, std::string& values) {
  std::vector<std::string> names;
  for (const CLI::Option* option : Options(app, false)) {
    for (const std::string& name : option->get_lnames()) {
      names.push_back("--" + name);
      if (option->get_expected_max() > 0) {
        values += "  [\"" + (app.get_parent() ? app.get_name() : std::string()) + " --" + name + "\"]=\"" +
                  (option->get_expected_min() == 0 ? "?" : "") + KindOf(option->get_type_name()) + "\"\n";
      }
    }
  }
  options += "  [\"" + key + "\"]=\"" + Joined(names) + "\"\n";
}

}  // namespace

std::string BashCompletion(const CLI::App& program) {
  std::vector<std::string> commands;
  std::string options, values, operands;
  AddOptions(program, "-", options, values);
  // The commands a person is shown: a hidden one (no group) is left out.
  for (const CLI::App* command : program.get_subcommands({})) {
    if (command->get_group().empty()) continue;
    commands.push_back(command->get_name());
    AddOptions(*command, command->get_name(), options, values);
    std::vector<std::string> kinds;
    for (const CLI::Option* operand : Options(*command, true))
      kinds.push_back(KindOf(operand->get_name()) + (Repeats(*operand) ? "..." : ""));
    operands += "  [\"" + command->get_name() + "\"]=\"" + Joined(kinds) + "\"\n";
  }
  return std::string(kScript) + "_adorio_host_commands=\"" + Joined(commands) + "\"\n" +
         "# Each command's options (\"-\": the program's own).\n" + "declare -gA _adorio_host_options=(\n" + options +
         ")\n" + "# The kind of value of each option that takes one, by \"COMMAND --OPTION\".\n" +
         "declare -gA _adorio_host_values=(\n" + values + ")\n" +
         "# The kinds of each command's operands, in order.\n" + "declare -gA _adorio_host_operands=(\n" + operands +
         ")\n\n" + "complete -F _adorio_host adorio-host\n";
}

}  // namespace host
