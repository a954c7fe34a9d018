#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The analytics database file: its schema and a small statement helper, shared by the local
// service that writes it and the reader. Every value goes in through bound parameters.
namespace eng::analytics_sqlite {

// Opens (creating when asked) and makes sure the schema exists; throws std::runtime_error.
sqlite3* Open(const std::filesystem::path& file, bool create);
void Close(sqlite3* db);

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The text is not copied: it must live until the statement is run or reset.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, double value);
  Statement& BindNull(int index);
  // One step: true while a row is ready; throws on an error.
  bool Step();
  void Run();  // steps to the end and resets for the next use
  void Reset();

  bool IsNull(int column) const;
  int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace eng::analytics_sqlite
