#pragma once
// The action editor's Apply: checks the working copy and turns it into the actions that
// go into the list, or refuses it with the translated line the editor shows in red.
//
//   state              refused when                                  gives
//   ClickEditor        no button ticked                              one Click per ticked
//                                                                    button, Left, Middle, Right
//   MoveEditor         X, then Y, not a signed 32-bit whole number   one Move
//   WaitEditor         a field not empty and not an unsigned 64-bit  one Wait (the sum
//                      whole number (optional "+")                   saturates at 2^64 - 1)
//   Key                no key                                        the action
//   Text               empty text (white space counts as text)       the action
//   Image              no picture                                    the action, without the
//                                                                    additional images that
//                                                                    have no picture
//   FindText           nothing but white space                       the action
//   Sound              a specific sound without a recording          the action
//   Run                a target of only white space                  the action
//   any other kind     never                                         the action
//
// Fields are trimmed only to be tested: stored texts and paths keep their spaces.

#include "app/editor_state.h"
#include "model/action.h"
#include "platform/result.h"

namespace pentilay {

// At least one action when it succeeds.
Result<ActionList> apply_editor_state(const EditorState& state);

} // namespace pentilay
