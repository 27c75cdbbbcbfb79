#pragma once
// The JSON form of the key macros and of the key edit, inside the state file.
//
//   {"enabled":true,"list":[{"keys":[17,80],"macros":[{"name":"Macro 1","actions":[...]}],
//    "mode":"Next","pass_through":false}]}
//   {"keys":[17,80],"slot":0,"main_actions":[...],"main_file":null}
//
// Reading follows the record rules of json_reader.h. Every key of a key macro is
// optional, the older-form "vk", "name" and "actions" included; a named macro needs
// "actions"; a key edit needs "keys" and "main_actions". "mode" is "Next", "All" or
// "Random", or an object with that one key whose value is null ({"All":null}).
// Writing leaves out the older-form fields and `turn`.

#include "model/json_reader.h"
#include "model/json_writer.h"
#include "model/key_macros.h"

#include <optional>

namespace pentilay {

Result<KeyMacros> read_key_macros(JsonValue value);
Result<KeyMacro> read_key_macro(JsonValue value);
Result<NamedMacro> read_named_macro(JsonValue value);
Result<KeyMacroMode> read_key_macro_mode(JsonValue value);
// null gives none.
Result<std::optional<KeyEdit>> read_key_edit(JsonValue value);

void write_key_macros(JsonWriter& json, const KeyMacros& key_macros);
// Fails only when main_file is not valid Unicode.
Result<void> write_key_edit(JsonWriter& json, const KeyEdit& key_edit);

} // namespace pentilay
