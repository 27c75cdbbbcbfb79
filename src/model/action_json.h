#pragma once
// The JSON form of actions, read and written by the macro-file and state-file records.
//
// An action is an object whose key "type" names its kind ("Click", "LoopEnd"...) and
// whose other keys are the kind's fields. The writer puts "type" first and then the
// fields in field order, leaving out exactly four keys at their defaults: "rel" and
// "others" when empty, "random" and "any_color" when false. Examples (compact):
//     {"type":"Click","button":"Left","mode":"Double","pos":[640,360],"hold_ms":0}
//     {"type":"Path","points":[[10,10,0],[14,12,16]]}
//     {"type":"LoopEnd"}
//
// The reader follows the record rules of json_reader.h. Besides: "type" may stand
// anywhere in the object and must be given once; a field given twice fails but other
// keys are skipped (a LoopEnd skips every key but "type"); value-list members are read
// as their name or as {"Name": null} / {"Name": {}}; "then" is "Continue", "Stop" (in
// either form) or {"Goto": n}.

#include "model/action.h"
#include "model/json_reader.h"
#include "model/json_writer.h"

#include <string>
#include <string_view>

namespace pentilay {

// One action from a JSON value (an object).
Result<Action> read_action(JsonValue value);

// A list of actions from a JSON array, in array order; the first failing element fails
// the whole list and nothing of it is kept. The failure says which action (numbered
// from 1) and what in it failed.
Result<ActionList> read_action_list(JsonValue value);

// Parses `text` as one JSON value and reads it as a list of actions.
Result<ActionList> read_action_list(std::string_view text);

// Writes the list as a JSON array at the writer's position.
void write_actions(JsonWriter& writer, std::span<const Action> actions);

// Appends the list as a JSON array to `out` in `layout`, the array's opening bracket
// standing on a line of indentation `depth`. Writing actions cannot fail; a float
// field that holds a NaN or an infinity is written as float32 of json_writer.h says.
void write_actions(std::span<const Action> actions, JsonLayout layout, int depth, std::string& out);

} // namespace pentilay
