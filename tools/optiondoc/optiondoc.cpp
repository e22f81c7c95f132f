// Writes what `vantor --help` says of the options where the documentation
// lists them, so that the list is kept in one place, the program's:
//
//   vantor_optiondoc check HELP DOC         DOC's table is HELP's, or status 1
//   vantor_optiondoc update HELP DOC        rewrites DOC's table
//   vantor_optiondoc man HELP TEMPLATE OUT  the manual page with its OPTIONS
//
// HELP is a file holding the output of `vantor --help`. DOC's table stands
// between the lines kTableStart and kTableEnd. In the manual's template
// each option's paragraph follows a line `.\" --name`; the heading of each
// comes from HELP, in its order, and an option without a paragraph, or a
// paragraph without an option, stops it.
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The help's options: each at the left, two blanks in, its text from this
// column; its further lines all blank up to it.
constexpr std::size_t kTextColumn = 20;
constexpr std::string_view kTableStart = "<!-- Made from `vantor --help` by tools/optiondoc";
constexpr std::string_view kTableEnd = "<!-- end of the options -->";
constexpr std::string_view kParagraph = ".\\\" --";

struct Option {
  std::string name;   // "--scale"
  std::string value;  // "N", or empty
  std::string text;   // its help on one line
};

std::string Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "vantor_optiondoc: cannot read " << path << '\n';
    return false;
  }
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "vantor_optiondoc: cannot write " << path << '\n';
  return static_cast<bool>(out);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + '\n';
  return out;
}

std::vector<Option> ParseHelp(const std::vector<std::string>& lines) {
  std::vector<Option> options;
  const std::string indent(kTextColumn, ' ');
  for (const std::string& line : lines) {
    if (line.starts_with("  -") && line.size() > kTextColumn) {
      std::istringstream head(line.substr(0, kTextColumn));
      Option o;
      head >> o.name >> o.value;
      o.text = Trimmed(std::string_view(line).substr(kTextColumn));
      options.push_back(o);
    } else if (!options.empty() && line.starts_with(indent) && line.size() > kTextColumn) {
      options.back().text += ' ' + Trimmed(std::string_view(line).substr(kTextColumn));
    }
  }
  return options;
}

// Text as Markdown shows it, character for character.
std::string MarkdownText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view("\\`*_[]<>|#").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::vector<std::string> Table(const std::vector<Option>& options) {
  std::vector<std::string> rows = {"| Option | Does |", "| --- | --- |"};
  for (const Option& o : options) {
    const std::string head = o.value.empty() ? o.name : o.name + ' ' + o.value;
    rows.push_back("| `" + head + "` | " + MarkdownText(o.text) + " |");
  }
  return rows;
}

// DOC with its table replaced by `table`; false when DOC has no place for one.
bool WithTable(const std::vector<std::string>& doc, const std::vector<std::string>& table,
               std::vector<std::string>& out) {
  std::size_t start = doc.size();
  std::size_t end = doc.size();
  for (std::size_t i = 0; i < doc.size(); ++i) {
    if (start == doc.size() && doc[i].starts_with(kTableStart)) start = i;
    if (start != doc.size() && doc[i] == kTableEnd) {
      end = i;
      break;
    }
  }
  if (end == doc.size()) return false;
  out.assign(doc.begin(), doc.begin() + static_cast<std::ptrdiff_t>(start) + 1);
  out.insert(out.end(), table.begin(), table.end());
  out.insert(out.end(), doc.begin() + static_cast<std::ptrdiff_t>(end), doc.end());
  return true;
}

// The option as the manual's heading writes it.
std::string ManHeading(const Option& o) {
  std::string name;
  for (const char c : o.name) name += c == '-' ? std::string("\\-") : std::string(1, c);
  return o.value.empty() ? ".B " + name : ".BI " + name + " \" " + o.value + "\"";
}

int Man(const std::vector<Option>& options, const std::vector<std::string>& tmpl,
        const std::string& outPath) {
  std::size_t section = tmpl.size();
  std::size_t next = tmpl.size();
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] == ".SH OPTIONS") section = i;
    if (section < i && tmpl[i].starts_with(".SH ")) {
      next = i;
      break;
    }
  }
  if (section == tmpl.size()) {
    std::cerr << "vantor_optiondoc: the manual has no .SH OPTIONS\n";
    return 1;
  }
  std::vector<std::string> lead;
  std::map<std::string, std::vector<std::string>> prose;
  std::vector<std::string>* into = &lead;
  for (std::size_t i = section + 1; i < next; ++i) {
    if (tmpl[i].starts_with(kParagraph)) {
      into = &prose["--" + tmpl[i].substr(kParagraph.size())];
      continue;
    }
    into->push_back(tmpl[i]);
  }
  bool ok = true;
  std::vector<std::string> out(tmpl.begin(),
                               tmpl.begin() + static_cast<std::ptrdiff_t>(section) + 1);
  out.insert(out.end(), lead.begin(), lead.end());
  for (const Option& o : options) {
    const auto it = prose.find(o.name);
    if (it == prose.end() || it->second.empty()) {
      std::cerr << "vantor_optiondoc: the manual has no paragraph for " << o.name << '\n';
      ok = false;
      continue;
    }
    out.push_back(".TP");
    out.push_back(ManHeading(o));
    out.insert(out.end(), it->second.begin(), it->second.end());
    prose.erase(it);
  }
  for (const auto& [name, lines] : prose) {
    std::cerr << "vantor_optiondoc: the manual's paragraph for " << name
              << " names no option of the program\n";
    ok = false;
  }
  if (!ok) return 1;
  out.insert(out.end(), tmpl.begin() + static_cast<std::ptrdiff_t>(next), tmpl.end());
  return WriteText(outPath, Joined(out)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool table = args.size() == 3 && (args[0] == "check" || args[0] == "update");
  if (!table && !(args.size() == 4 && args[0] == "man")) {
    std::cerr << "usage: vantor_optiondoc check|update HELP DOC\n"
                 "       vantor_optiondoc man HELP TEMPLATE OUT\n";
    return 2;
  }
  std::vector<std::string> help;
  std::vector<std::string> doc;
  if (!ReadLines(args[1], help) || !ReadLines(args[2], doc)) return 2;
  const std::vector<Option> options = ParseHelp(help);
  if (options.empty()) {
    std::cerr << "vantor_optiondoc: " << args[1] << " lists no options\n";
    return 2;
  }
  if (args[0] == "man") return Man(options, doc, args[3]);

  std::vector<std::string> made;
  if (!WithTable(doc, Table(options), made)) {
    std::cerr << "vantor_optiondoc: " << args[2] << " has no lines '" << kTableStart
              << " ...' and '" << kTableEnd << "'\n";
    return 2;
  }
  if (made == doc) return 0;
  if (args[0] == "update") return WriteText(args[2], Joined(made)) ? 0 : 1;
  std::cerr << args[2] << ": the option table is not what `vantor --help` says; it should be\n\n";
  for (const std::string& row : Table(options)) std::cerr << row << '\n';
  std::cerr << "\n(cmake --build BUILD --target update-option-docs writes it)\n";
  return 1;
}
