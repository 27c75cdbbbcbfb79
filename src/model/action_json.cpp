/*
 * Converts actions between their C++ structs and JSON objects in both directions. Reading goes
 * from parsed text through the list to a single action, whose "type" selects the struct that
 * read_kind builds and a read_fields overload fills; writing visits the variant in each action and
 * lets overload resolution choose the matching write_fields. The constant tables tie the two
 * directions together: name arrays turn enum positions into strings and back, and most field
 * tables serve both the reader and the writer of a kind. Names pair with enum values, and table
 * entries with arguments, purely by position, so a reordering on one side has to be repeated on
 * the other. Failures travel back as Result values, gaining context on the way up.
 */
#include "model/action_json.h"

#include <array>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace pentilay {

// The value readers and writers below are static functions of this namespace rather
// than of an unnamed one, so that the record and list helpers of json_reader.h and
// json_writer.h find them by argument lookup.

// ---------------------------------------------------------------------------------
// Names, in declaration order

constexpr std::array<std::string_view, kActionKindCount> kKindNames{
    "Click", "Move", "Scroll", "Path", "Key", "Text", "Wait", "Image", "FindText", "Sound", "LoopStart",
    "LoopEnd", "Run", "Comment"};
// In this and the following arrays the position of a name is the numeric value of its enum member:
// index 2 is written as "Middle", and "Middle" is read back as 2. Inserting a name anywhere but
// where the enum has its new member shifts the meaning of all later names.
constexpr std::array<std::string_view, 5> kMouseButtonNames{"Left", "Right", "Middle", "X1", "X2"};
constexpr std::array<std::string_view, 4> kClickModeNames{"Click", "Double", "Press", "Release"};
constexpr std::array<std::string_view, 3> kKeyModeNames{"Tap", "Press", "Release"};
constexpr std::array<std::string_view, 2> kSoundSourceNames{"Computer", "Microphone"};
constexpr std::array<std::string_view, 7> kOnFoundNames{"Nothing",    "Move",  "Click",   "DoubleClick",
                                                        "RightClick", "Block", "ExitLoop"};
constexpr std::array<std::string_view, 2> kOnFailNames{"Continue", "Stop"};
// Holds just the names that need no number; Goto is handled separately. The reader of Then treats
// position 0 as Continue and the other position as Stop.
constexpr std::array<std::string_view, 2> kThenPlainNames{"Continue", "Stop"};

// These overloads ignore the value of their argument and use its type to choose the name array. An
// enum needs one here before the generic read_value and write_value below can handle it.
static std::span<const std::string_view> member_names(MouseButton) { return kMouseButtonNames; }
static std::span<const std::string_view> member_names(ClickMode) { return kClickModeNames; }
static std::span<const std::string_view> member_names(KeyMode) { return kKeyModeNames; }
static std::span<const std::string_view> member_names(SoundSource) { return kSoundSourceNames; }
static std::span<const std::string_view> member_names(OnFound) { return kOnFoundNames; }
static std::span<const std::string_view> member_names(OnFail) { return kOnFailNames; }

// The index is not checked, so the member must have a value below the number of names in its
// array.
template <typename E> static std::string_view member_name(E member) {
    return member_names(member)[static_cast<std::size_t>(member)];
}

// ---------------------------------------------------------------------------------
// Reading values

template <typename E>
    requires std::is_enum_v<E>
static Result<void> read_value(JsonValue value, E& out) {
    // E{} is only a means to choose the member_names overload. The returned index is a position in
    // that array, which is why it can be cast straight to the enum. On failure the function
    // returns before out is assigned.
    Result<std::size_t> index = read_member_index(value, member_names(E{}), TaggedForm::NullOrEmpty);
    if (!index) return Failure{index.error()};
    out = static_cast<E>(index.value());
    return {};
}

static Result<void> read_value(JsonValue value, Point& out) {
    // The lambda stores one element per call: for [640,360], index 0 puts 640 into x and index 1
    // puts 360 into y. When the second element fails, x can already hold its new value, so a
    // caller has to discard the point after a failure.
    return read_fixed_array(value, 2, [&](std::size_t index, JsonValue element) {
        return read_value(element, index == 0 ? out.x : out.y);
    });
}

static Result<void> read_value(JsonValue value, std::optional<Point>& out) {
    // JSON null is the form of "no point"; it clears a point that out may have held before.
    if (value.is_null()) {
        out.reset();
        return {};
    }
    // Reading into a local first keeps out unchanged when one of the coordinates fails.
    Point point;
    PENTILAY_TRY(read_value(value, point));
    out = point;
    return {};
}

static Result<void> read_value(JsonValue value, PathPoint& out) {
    return read_fixed_array(value, 3, [&](std::size_t index, JsonValue element) -> Result<void> {
        // The third element is handled apart, so t need not have the type of x and y, which the
        // conditional expression below requires to match. [14,12,16] gives x 14, y 12 and t 16.
        if (index == 2) return read_value(element, out.t);
        return read_value(element, index == 0 ? out.x : out.y);
    });
}

static Result<void> read_value(JsonValue value, Then& out) {
    // Only a one-key object whose key is "Goto" is taken here: {"Goto": 7} gives kind Goto and
    // goto_number 7. Other objects fall through to read_member_index, which accepts {"Stop": null}
    // and rejects an object with two keys.
    if (value.is_object() && value.size() == 1) {
        const JsonMember member = *value.members().begin();
        if (member.key == "Goto") {
            // The kind is set before the number is known to be good, so a failure leaves out
            // partly changed. read_kind copes with this by dropping its whole struct when a field
            // fails.
            out.kind = Then::Kind::Goto;
            Result<void> number = read_value(member.value, out.goto_number);
            if (!number) return with_key_context(member.key, number.error());
            return {};
        }
    }
    // Without this check a bare "Goto" would be reported as not one of Continue and Stop, which
    // hides that the name is known and merely lacks its number. The string test comes first
    // because value() needs a successful as_string.
    if (value.is_string() && value.as_string().value() == "Goto")
        return Failure{"\"Goto\" needs an action number: {\"Goto\": n}"};
    Result<std::size_t> index = read_member_index(value, kThenPlainNames, TaggedForm::NullOrEmpty);
    if (!index) return Failure{index.error()};
    // Assigning the whole struct also sets goto_number to 0, so a number from an earlier Goto does
    // not survive.
    out = Then{index.value() == 0 ? Then::Kind::Continue : Then::Kind::Stop, 0};
    return {};
}

// Used by the reader and the writer of OtherImage, which both pass png, w, h, on_found and then in
// this order. The flag matters for reading only: a record without "png" is accepted, one without
// "then" is not.
constexpr std::array<RecordField, 5> kOtherImageFields{
    {{"png"}, {"w"}, {"h"}, {"on_found", true}, {"then", true}}};

static Result<void> read_value(JsonValue value, OtherImage& out) {
    return read_record_fields(value, kOtherImageFields, out.png, out.w, out.h, out.on_found, out.then);
}

// ---------------------------------------------------------------------------------
// Reading the fields of each kind (field order; `true` marks a required field)

constexpr std::array<RecordField, 4> kClickFields{{{"button", true}, {"mode", true}, {"pos"}, {"hold_ms"}}};
// Overloads of read_fields are told apart by their struct type alone, and read_kind relies on
// that. The object passed in is the complete action, so it still contains "type", which is skipped
// as a key outside the table.
static Result<void> read_fields(JsonValue object, Action::Click& a) {
    return read_record_fields(object, kClickFields, a.button, a.mode, a.pos, a.hold_ms);
}

// The first entry belongs to the first argument after the table, the second to the second, and so
// on. Exchanging "x" and "y" here but not in the argument lists would still compile and swap the
// coordinates.
constexpr std::array<RecordField, 3> kMoveFields{{{"x", true}, {"y", true}, {"duration_ms"}}};
static Result<void> read_fields(JsonValue object, Action::Move& a) {
    return read_record_fields(object, kMoveFields, a.x, a.y, a.duration_ms);
}

constexpr std::array<RecordField, 1> kScrollFields{{{"amount", true}}};
static Result<void> read_fields(JsonValue object, Action::Scroll& a) {
    return read_record_fields(object, kScrollFields, a.amount);
}

// "rel" has to stay optional, because the writer leaves it out when it is empty; requiring it
// would reject lists written by write_actions.
constexpr std::array<RecordField, 2> kPathFields{{{"points", true}, {"rel"}}};
static Result<void> read_fields(JsonValue object, Action::Path& a) {
    return read_record_fields(object, kPathFields, a.points, a.rel);
}

constexpr std::array<RecordField, 3> kKeyFields{{{"keys", true}, {"mode", true}, {"hold_ms"}}};
static Result<void> read_fields(JsonValue object, Action::Key& a) {
    return read_record_fields(object, kKeyFields, a.keys, a.mode, a.hold_ms);
}

constexpr std::array<RecordField, 2> kTextFields{{{"text", true}, {"delay_ms"}}};
static Result<void> read_fields(JsonValue object, Action::Text& a) {
    return read_record_fields(object, kTextFields, a.text, a.delay_ms);
}

constexpr std::array<RecordField, 2> kWaitFields{{{"ms", true}, {"random_ms"}}};
static Result<void> read_fields(JsonValue object, Action::Wait& a) {
    return read_record_fields(object, kWaitFields, a.ms, a.random_ms);
}

// "random", "any_color" and "others" must not become required, since the writer omits them at
// their defaults. The Image writer spells its keys out instead of using this table, so a key
// renamed or added here needs the same change there.
constexpr std::array<RecordField, 11> kImageFields{{{"png"}, {"w"}, {"h"}, {"threshold", true}, {"timeout_ms", true},
                                                    {"on_found", true}, {"offset"}, {"random"}, {"any_color"},
                                                    {"on_fail", true}, {"others"}}};
static Result<void> read_fields(JsonValue object, Action::Image& a) {
    return read_record_fields(object, kImageFields, a.png, a.w, a.h, a.threshold, a.timeout_ms, a.on_found,
                              a.offset, a.random, a.any_color, a.on_fail, a.others);
}

constexpr std::array<RecordField, 5> kFindTextFields{
    {{"text", true}, {"timeout_ms", true}, {"on_found", true}, {"offset"}, {"on_fail", true}}};
static Result<void> read_fields(JsonValue object, Action::FindText& a) {
    return read_record_fields(object, kFindTextFields, a.text, a.timeout_ms, a.on_found, a.offset, a.on_fail);
}

// Four of the seven keys may be absent when reading, yet the writer passes the whole table and all
// seven values.
constexpr std::array<RecordField, 7> kSoundFields{{{"source", true}, {"level", true}, {"specific"}, {"sample"},
                                                   {"match_level"}, {"timeout_ms"}, {"on_fail", true}}};
static Result<void> read_fields(JsonValue object, Action::Sound& a) {
    return read_record_fields(object, kSoundFields, a.source, a.level, a.specific, a.sample, a.match_level,
                              a.timeout_ms, a.on_fail);
}

constexpr std::array<RecordField, 1> kLoopStartFields{{{"count", true}}};
static Result<void> read_fields(JsonValue object, Action::LoopStart& a) {
    return read_record_fields(object, kLoopStartFields, a.count);
}

// With no fields to fill, the object is not looked at and reading succeeds whatever other keys it
// has.
static Result<void> read_fields(JsonValue, Action::LoopEnd&) { return {}; }

constexpr std::array<RecordField, 2> kRunFields{{{"path", true}, {"args"}}};
static Result<void> read_fields(JsonValue object, Action::Run& a) {
    return read_record_fields(object, kRunFields, a.path, a.args);
}

constexpr std::array<RecordField, 1> kCommentFields{{{"text", true}}};
static Result<void> read_fields(JsonValue object, Action::Comment& a) {
    return read_record_fields(object, kCommentFields, a.text);
}

// Builds one kind in a local struct and wraps it in an Action only after all its fields were read,
// so a partly filled struct never leaves this function. Fields are moved, which spares copying
// strings and lists such as the points of a path.
template <typename Kind> static Result<Action> read_kind(JsonValue object) {
    Kind fields;
    Result<void> read = read_fields(object, fields);
    if (!read) return Failure{read.error()};
    return Action{std::move(fields)};
}

Result<Action> read_action(JsonValue value) {
    if (!value.is_object()) return value.expected("an action object");
    std::optional<JsonValue> tag;
    // The loop goes through all members instead of stopping at the first "type", as a second one
    // must be noticed. Two tags fail even when they name the same kind.
    for (const JsonMember member : value.members()) {
        if (member.key != "type") continue;
        if (tag) return json_detail::repeated_key("type");
        tag = member.value;
    }
    if (!tag) return json_detail::missing_key("type");
    // TaggedForm::None means the kind must be a plain string: {"Click": null} is refused here,
    // although the enum fields inside an action accept that form.
    Result<std::size_t> kind = read_member_index(*tag, kKindNames, TaggedForm::None);
    if (!kind) return with_key_context("type", kind.error());
    // The cast holds as long as kKindNames lists the kinds in the order of ActionKind: "Move" is
    // found at index 1 and has to be ActionKind::Move.
    switch (static_cast<ActionKind>(kind.value())) {
    case ActionKind::Click: return read_kind<Action::Click>(value);
    case ActionKind::Move: return read_kind<Action::Move>(value);
    case ActionKind::Scroll: return read_kind<Action::Scroll>(value);
    case ActionKind::Path: return read_kind<Action::Path>(value);
    case ActionKind::Key: return read_kind<Action::Key>(value);
    case ActionKind::Text: return read_kind<Action::Text>(value);
    case ActionKind::Wait: return read_kind<Action::Wait>(value);
    case ActionKind::Image: return read_kind<Action::Image>(value);
    case ActionKind::FindText: return read_kind<Action::FindText>(value);
    case ActionKind::Sound: return read_kind<Action::Sound>(value);
    case ActionKind::LoopStart: return read_kind<Action::LoopStart>(value);
    case ActionKind::LoopEnd: return read_kind<Action::LoopEnd>(value);
    case ActionKind::Run: return read_kind<Action::Run>(value);
    case ActionKind::Comment: return read_kind<Action::Comment>(value);
    }
    // Each name in kKindNames has its case above, so this is reached only if a kind is added to
    // the names without a case here.
    return Failure{"unknown kind"};
}

Result<ActionList> read_action_list(JsonValue value) {
    if (!value.is_array()) return value.expected("an array of actions");
    ActionList actions;
    actions.reserve(value.size());
    for (const JsonValue element : value.elements()) {
        Result<Action> action = read_action(element);
        // Only successful actions have been added, so the size counts the elements before the
        // failing one. If the third fails, the size is 2 and the text begins with "action 3: ".
        if (!action) return Failure{"action " + std::to_string(actions.size() + 1) + ": " + action.error()};
        actions.push_back(std::move(action).value());
    }
    return actions;
}

Result<ActionList> read_action_list(std::string_view text) {
    // The document owns the nodes and texts that the values are read from, so it has to stay alive
    // until the list is built. Text fields are copied into the actions, which can therefore
    // outlive it.
    Result<JsonDocument> document = parse_json(text);
    if (!document) return Failure{document.error()};
    return read_action_list(document->root());
}

// ---------------------------------------------------------------------------------
// Writing

template <typename E>
    requires std::is_enum_v<E>
static void write_value(JsonWriter& json, E member) {
    // Enum members are written in their plain string form; the object forms the reader also
    // accepts are not produced.
    json.string(member_name(member));
}

static void write_value(JsonWriter& json, const std::string& text) { json.string(text); }

static void write_value(JsonWriter& json, Point point) {
    // The order of the array is what gives the numbers their meaning, so it must match the indexes
    // used by read_value: x first, then y.
    const std::int64_t values[] = {point.x, point.y};
    json.integer_array(values);
}

// An absent point is written as null instead of being left out, so a key such as "pos" appears in
// either case and reads back as no point.
static void write_value(JsonWriter& json, const std::optional<Point>& point) {
    if (point) {
        write_value(json, *point);
    } else {
        json.null_value();
    }
}

static void write_value(JsonWriter& json, const PathPoint& point) {
    const std::int64_t values[] = {point.x, point.y, point.t};
    json.integer_array(values);
}

static void write_value(JsonWriter& json, const Then& then) {
    // Each case must write exactly one complete value, because it stands behind a key such as
    // "then". The two names have to agree with kThenPlainNames, and goto_number is written for
    // Goto alone.
    switch (then.kind) {
    case Then::Kind::Continue: json.string("Continue"); return;
    case Then::Kind::Stop: json.string("Stop"); return;
    case Then::Kind::Goto:
        json.begin_object();
        write_member(json, "Goto", then.goto_number);
        json.end_object();
        return;
    }
}

// This record opens and closes its own object because it is a value nested inside an action. The
// write_fields overloads below write no braces, as write_actions has already opened theirs.
static void write_value(JsonWriter& json, const OtherImage& other) {
    json.begin_object();
    write_record_fields(json, kOtherImageFields, other.png, other.w, other.h, other.on_found, other.then);
    json.end_object();
}

// The arguments follow the same order as in the read_fields overload for this kind, since both are
// matched against kClickFields by position.
static void write_fields(JsonWriter& json, const Action::Click& a) {
    write_record_fields(json, kClickFields, a.button, a.mode, a.pos, a.hold_ms);
}
static void write_fields(JsonWriter& json, const Action::Move& a) {
    write_record_fields(json, kMoveFields, a.x, a.y, a.duration_ms);
}
static void write_fields(JsonWriter& json, const Action::Scroll& a) {
    write_record_fields(json, kScrollFields, a.amount);
}
static void write_fields(JsonWriter& json, const Action::Path& a) {
    // Members are written one by one because "rel" depends on its content, while a call with
    // kPathFields would cover both keys. The key strings must stay equal to those in that table.
    write_member(json, "points", a.points);
    if (!a.rel.empty()) write_member(json, "rel", a.rel);
}
static void write_fields(JsonWriter& json, const Action::Key& a) {
    write_record_fields(json, kKeyFields, a.keys, a.mode, a.hold_ms);
}
static void write_fields(JsonWriter& json, const Action::Text& a) {
    write_record_fields(json, kTextFields, a.text, a.delay_ms);
}
static void write_fields(JsonWriter& json, const Action::Wait& a) {
    write_record_fields(json, kWaitFields, a.ms, a.random_ms);
}
static void write_fields(JsonWriter& json, const Action::Image& a) {
    write_member(json, "png", a.png);
    write_member(json, "w", a.w);
    write_member(json, "h", a.h);
    write_member(json, "threshold", a.threshold);
    write_member(json, "timeout_ms", a.timeout_ms);
    write_member(json, "on_found", a.on_found);
    write_member(json, "offset", a.offset);
    // Inside the condition the value can only be true, so the constant is written. Reading a list
    // without the key has to give false for the round trip to hold, and the same goes for
    // "any_color".
    if (a.random) write_member(json, "random", true);
    if (a.any_color) write_member(json, "any_color", true);
    write_member(json, "on_fail", a.on_fail);
    if (!a.others.empty()) write_member(json, "others", a.others);
}
static void write_fields(JsonWriter& json, const Action::FindText& a) {
    write_record_fields(json, kFindTextFields, a.text, a.timeout_ms, a.on_found, a.offset, a.on_fail);
}
static void write_fields(JsonWriter& json, const Action::Sound& a) {
    write_record_fields(json, kSoundFields, a.source, a.level, a.specific, a.sample, a.match_level, a.timeout_ms,
                        a.on_fail);
}
static void write_fields(JsonWriter& json, const Action::LoopStart& a) {
    write_record_fields(json, kLoopStartFields, a.count);
}
// Adds nothing, so the object holds its "type" alone. The overload is still needed, because
// std::visit requires the call to compile for every alternative.
static void write_fields(JsonWriter&, const Action::LoopEnd&) {}
static void write_fields(JsonWriter& json, const Action::Run& a) {
    write_record_fields(json, kRunFields, a.path, a.args);
}
static void write_fields(JsonWriter& json, const Action::Comment& a) {
    write_record_fields(json, kCommentFields, a.text);
}

void write_actions(JsonWriter& json, std::span<const Action> actions) {
    json.reserve(actions.size() * 80); // a typical action's compact size; saves regrowing
    json.begin_array();
    for (const Action& action : actions) {
        json.begin_object();
        // The variant index serves as the index into the names, so the alternatives of Action's
        // variant must be in the order of kKindNames. Writing the tag before the visit is what
        // puts "type" first.
        write_member(json, "type", kKindNames[action.value.index()]);
        // The generic lambda is compiled once for each alternative and picks write_fields by
        // static type; a new kind without an overload is a compile error, not a silent gap in the
        // output.
        std::visit([&](const auto& fields) { write_fields(json, fields); }, action.value);
        json.end_object();
    }
    json.end_array();
}

void write_actions(std::span<const Action> actions, JsonLayout layout, int depth, std::string& out) {
    JsonWriter json(out, layout, depth);
    write_actions(json, actions);
}

} // namespace pentilay
