// The bytes of an empty alias store, as SQLite wrote them.
#include "platform/alias_store_image.h"

#include <cstddef>

namespace zem {
namespace {

constexpr size_t kEmptyStorePages = 5;  // the schema, then each table and its key's index
constexpr size_t kEmptyStorePageBytes = 4096;

// The file is zero but for these parts: the header and the schema's page, whose rows lie
// at its end, and the header of each other page.
struct EmptyStorePart {
  size_t at;
  size_t length;
  const char* bytes;
};

constexpr EmptyStorePart kEmptyStoreParts[] = {
    {0, 32,
     "SQLite format 3\000\020\000\002\002\000@  \000\000\000\002\000\000\000\005"},
    {43, 5, "\005\000\000\000\004"},
    {59, 1, "\001"},
    {95, 27,
     "\002\000.c\001\015\017\370\000\007\014P\000\017G\017\273\016\207\017\004\015\323\015"
     "\010\014P"},
    {3152, 950,
     "\2015\007\007\0339)\010\202\023triggerfolder_aliases_removedfolder_aliasesCREATE TRIGG"
     "ER folder_aliases_removed AFTER DELETE ON folder_aliases BEGIN DELETE FROM subfolder_a"
     "liases WHERE path = OLD.path; END\201H\006\007\0339)\010\2029triggerfolder_aliases_cha"
     "ngedfolder_aliasesCREATE TRIGGER folder_aliases_changed AFTER UPDATE ON folder_aliases"
     " BEGIN DELETE FROM subfolder_aliases WHERE path = OLD.path OR path = NEW.path; END\201"
     "1\005\007\0335)\010\202\017triggerfolder_aliases_addedfolder_aliasesCREATE TRIGGER fol"
     "der_aliases_added AFTER INSERT ON folder_aliases BEGIN DELETE FROM subfolder_aliases W"
     "HERE path = NEW.path; END{\003\007\027//\001\201%tablesubfolder_aliasessubfolder_alias"
     "es\004CREATE TABLE subfolder_aliases(path BLOB PRIMARY KEY, aliases BLOB NOT NULL)A"
     "\004\006\027U/\001\000indexsqlite_autoindex_subfolder_aliases_1subfolder_aliases\005r"
     "\001\007\027))\001\201\037tablefolder_aliasesfolder_aliases\002CREATE TABLE folder_ali"
     "ases(path BLOB PRIMARY KEY, aliases BLOB NOT NULL);\002\006\027O)\001\000indexsqlite_a"
     "utoindex_folder_aliases_1folder_aliases\003\000\000\000\010\000\000\000\000\015\000"
     "\000\000\000\020"},
    {8192, 6, "\012\000\000\000\000\020"},
    {12288, 6, "\015\000\000\000\000\020"},
    {16384, 6, "\012\000\000\000\000\020"},
};

}  // namespace

std::string emptyAliasStoreFile() {
  std::string file(kEmptyStorePages * kEmptyStorePageBytes, '\0');
  for (const auto& part : kEmptyStoreParts) {
    file.replace(part.at, part.length, part.bytes, part.length);
  }
  return file;
}

}  // namespace zem
