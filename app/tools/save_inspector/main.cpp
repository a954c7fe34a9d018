// Prints both saved records of a data folder as JSON; --raw writes a record's MS-NRBF bytes.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cli/command_line.h"
#include "platform/engine.h"
#include "session/nrbf_reader.h"
#include "session/save_key.h"
#include "session/save_text.h"

namespace {

using namespace vandrell;

std::string Quoted(std::string_view text) { return eng::JsonString(text); }

std::string Json(const Nrbf::Document& doc, const Nrbf::Value& v, int depth);

std::string ClassJson(const Nrbf::Document& doc, const Nrbf::ClassObject& c, int depth) {
  // Generic lists read as their items, the way the game sees them.
  const Nrbf::Value* items = c.Find("_items");
  const Nrbf::Value* size = c.Find("_size");
  if (items && size && doc.ArrayOf(*items)) {
    const auto& all = doc.ArrayOf(*items)->items;
    size_t n = std::min(all.size(), size_t(std::get<int64_t>(*size)));
    std::string out = "[";
    for (size_t i = 0; i < n; ++i) out += (i ? ", " : "") + Json(doc, all[i], depth + 1);
    return out + "]";
  }
  if (const Nrbf::Value* raw = c.Find("value__"); raw && c.members.size() == 1) return Json(doc, *raw, depth);
  std::string indent(size_t(depth + 1) * 2, ' ');
  std::string out = "{\n";
  for (size_t i = 0; i < c.members.size(); ++i)
    out += indent + Quoted(c.members[i].first) + ": " + Json(doc, c.members[i].second, depth + 1) +
           (i + 1 < c.members.size() ? ",\n" : "\n");
  return out + std::string(size_t(depth) * 2, ' ') + "}";
}

std::string Json(const Nrbf::Document& doc, const Nrbf::Value& v, int depth) {
  if (depth > 32) return "null";
  if (std::holds_alternative<std::monostate>(v)) return "null";
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (const auto* u = std::get_if<uint64_t>(&v)) return std::to_string(*u);
  if (const auto* d = std::get_if<double>(&v)) return eng::FloatText(float(*d));
  if (const auto* s = std::get_if<std::string>(&v)) return Quoted(*s);
  if (const Nrbf::ClassObject* c = doc.ClassOf(v)) return ClassJson(doc, *c, depth);
  if (const auto* ref = std::get_if<Nrbf::Reference>(&v)) {
    auto found = doc.objects.find(ref->id);
    if (found != doc.objects.end())
      if (const auto* s = std::get_if<std::string>(&found->second)) return Quoted(*s);
  }
  return "null";
}

}  // namespace

int main(int argc, char** argv) {
  eng::CommandLine line(VANDRELL_COMMAND, "Prints both saved records of a data folder as JSON.");
  std::string dataDir;
  std::vector<std::string> raw;
  line.Text("DATA_DIR", dataDir, "The game's data folder (the one holding prefs.sqlite)", [](const std::string& dir) {
    std::error_code error;
    return std::filesystem::is_directory(dir, error) ? std::string() : "'" + dir + "' is not a folder";
  });
  line.Required();
  line.Texts("--raw RECORD OUT_FILE", raw, "Write the MS-NRBF bytes of RECORD (SavedData_Settings or SavedData_Analytics) to OUT_FILE",
             2);
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  const bool writeRaw = raw.size() == 2;
  if (writeRaw && raw[0] != "SavedData_Settings" && raw[0] != "SavedData_Analytics") {
    return line.Refuse("--raw takes SavedData_Settings or SavedData_Analytics, not '" + raw[0] + "'");
  }
  eng::Log::SetEchoToStderr(false);
  eng::PlayerPrefs::Open(std::filesystem::path(dataDir) / "prefs.sqlite");
  int status = 0;
  for (const char* key : {"SavedData_Settings", "SavedData_Analytics"}) {
    if (writeRaw && raw[0] != key) continue;
    std::string stored = eng::PlayerPrefs::GetString(key);
    try {
      std::vector<uint8_t> bytes = SaveText::Decode(stored, kSaveEncryptionKey, 500);
      if (bytes.empty()) {
        std::printf("%s: (absent)\n", key);
        continue;
      }
      Nrbf::Document doc = Nrbf::Read(bytes);
      if (writeRaw) {
        bytes.resize(doc.bytesRead);
        // The file layer reads relative paths against the data folder; a shell user means the
        // working directory.
        const std::filesystem::path out = std::filesystem::absolute(raw[1]);
        if (!eng::Files::WriteAllBytes(out, bytes)) {
          std::fprintf(stderr, "cannot write %s\n", out.c_str());
          return 1;
        }
        std::printf("%s: %zu bytes written to %s\n", key, bytes.size(), out.c_str());
        continue;
      }
      std::printf("%s (%s): %s\n", key, doc.root().typeName.c_str(),
                  ClassJson(doc, doc.root(), 0).c_str());
    } catch (const std::exception& e) {
      std::printf("%s: unreadable: %s\n", key, e.what());
      status = 1;
    }
  }
  eng::PlayerPrefs::Close();
  return status;
}
