#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

// A statement written with :name parameters, rewritten for the server with $1..$n.
// Names are case-insensitive (stored lower case) and a name used twice keeps its
// number. Text inside quotes, quoted identifiers, dollar-quoted bodies and comments is
// left alone, as are '::' casts and ':=' assignments.
struct TranslatedSql {
    std::string sql;
    std::vector<std::string> names;  // names[i] is bound to $(i+1)
};

TranslatedSql translateNamedParameters(std::string_view sql);

}  // namespace db
