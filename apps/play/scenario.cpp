/*
 * Turns a text of one-line steps into checked Step values, then plays them against a running
 * Session. Reading splits a line into words, looks up the command and fills the Step's typed
 * fields, so that running need not parse them again; runStep therefore expects steps that went
 * through parseScenario. Names of types, fields and methods are checked while reading, but objects
 * and components are sought when a step runs, since the scene can change between steps. Helpers
 * report trouble by throwing LineError, which parseScenario and runScenario turn into
 * ScenarioFailure with the place added.
 */
#include "apps/play/scenario.h"

#include <cmath>
#include <map>
#include <sstream>

#include "apps/play/session.h"
#include "engine/io/values.h"
#include "engine/sdk/platform.h"
#include "engine/ui/Button.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

using namespace game;

namespace play {
namespace {

using Json = nlohmann::json;
using Command = Step::Command;

// The words a step may begin with. A new command needs an entry here and a case in both
// checkArguments and runStep; a word not in the map is refused by parseScenario.
const std::map<std::string, Command, std::less<>>& commands() {
    static const std::map<std::string, Command, std::less<>> names = {
        {"scene", Command::Scene},
        {"wait", Command::Wait},
        {"frames", Command::Frames},
        {"until", Command::Until},
        {"call", Command::Call},
        {"press", Command::Press},
        {"set-key", Command::SetKey},
        {"set-state", Command::SetState},
        {"set-field", Command::SetField},
        {"input", Command::Input},
        {"bot", Command::Bot},
        {"online", Command::Online},
        {"expect", Command::Expect}};
    return names;
}

// Thrown while reading or running one line; the caller adds the scenario and line.
struct LineError {
    std::string message;
};

// Being noreturn lets a helper that returns a value end in this call with no return statement
// after it.
[[noreturn]] void lineError(const std::string& message) {
    throw LineError{message};
}

// What was written, for a message; a pasted blob is cut.
std::string shown(const std::string& text) {
    // Counts the text alone: a cut message is 85 characters long with its three dots and two
    // quotes.
    constexpr size_t longest = 80;
    return "'" + (text.size() > longest ? text.substr(0, longest) + "..." : text) + "'";
}

// Words split at blanks; a double-quoted text (with \" inside) is one word, quotes kept so that
// values can tell text from numbers. '#' outside quotes ends the line.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (size_t index = 0; index < line.size(); ++index) {
        const char c = line[index];
        if (quoted) {
            word += c;
            // The character after a backslash is copied along with it, so \" does not close the
            // text. The escape stays as written until parseValue resolves it.
            if (c == '\\' && index + 1 < line.size()) {
                word += line[++index];
            } else if (c == '"') {
                quoted = false;
            }
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty()) {
                words.push_back(std::move(word));
                // A moved-from string has no defined content, so it is emptied before the next
                // word starts.
                word.clear();
            }
        } else {
            // A quote opens quoted text even in the middle of a word, and what follows the closing
            // quote joins the same word: a"b c"d stays one word.
            quoted = c == '"';
            word += c;
        }
    }
    if (quoted) {
        lineError("a quoted text is not closed");
    }
    // The last word has no blank after it and is added here, as is a word cut short by '#'.
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

// Puts a value that was split at blanks together again: [1, 2, 3] arrives as three words and
// leaves as one text. Runs of blanks outside quotes become one space. With `from` past the end the
// result is empty, which parseValue reports as a missing value.
std::string joined(const std::vector<std::string>& words, size_t from) {
    std::string text;
    for (size_t index = from; index < words.size(); ++index) {
        text += (index > from ? " " : "") + words[index];
    }
    return text;
}

// A value: a number, true/false, quoted text, or JSON such as [1, 2, 3].
Json parseValue(const std::string& text) {
    if (text.empty()) {
        lineError("a value is missing");
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        lineError(shown(text) + " is not a value (a number, true or false, or quoted text)");
    }
}

// Cuts a text by the rule of shown, then drops the two quotes that shown adds, for messages that
// print the step bare.
std::string shortened(const std::string& text) {
    const std::string quoted = shown(text);
    return quoted.substr(1, quoted.size() - 2);
}

// Twelve digits keep the int limits whole: at the stream's default of six, 2147483647 would print
// as 2.14748e+09.
std::string number(double value) {
    std::ostringstream text;
    text.precision(12);
    text << value;
    return text.str();
}

// A finite number from `least` to `most`.
double parseNumber(const std::string& text, const std::string& what, double least, double most) {
    const Json value = parseValue(text);
    // Converted for numbers alone, because get<double>() throws on text; for other kinds the 0.0
    // is discarded by the is_number() test below.
    const double read = value.is_number() ? value.get<double>() : 0.0;
    // Written so that NaN and infinities fail too.
    if (!value.is_number() || !(read >= least && read <= most)) {
        lineError(what + " must be a number in " + number(least) + ".." + number(most) + ", not " +
                  shown(text));
    }
    return read;
}

// Device seconds above 0 and at most longestStepSeconds: 0 or less would run nothing and more
// would never end.
double parseSeconds(const std::string& text, const std::string& what) {
    // The range of parseNumber includes its ends, so 0 passes here and needs the test that
    // follows.
    const double seconds = parseNumber(text, what, 0.0, longestStepSeconds);
    if (seconds <= 0.0) {
        lineError(what + " must be above 0 seconds, not " + shown(text));
    }
    return seconds;
}

// For values that must be written as integers: 3 is accepted, while 3.0 and 1e3 are floats to JSON
// and are refused. `most` must not be negative, as it is cast to an unsigned type.
int parseInteger(const std::string& text, const std::string& what, int least, int most) {
    const Json value = parseValue(text);
    // JSON keeps non-negative integers as unsigned. Comparing those as uint64_t catches values
    // beyond int64_t, such as 18446744073709551615, which would become -1 if read as signed.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= static_cast<uint64_t>(most)
                          : value.is_number_integer() && value.get<int64_t>() <= most;
    // The lower bound is tested after `fits`, so get<int64_t>() is not tried on text or on a
    // number too large for it.
    if (!fits || value.get<int64_t>() < least) {
        lineError(what + " must be a whole number in " + std::to_string(least) + ".." +
                  std::to_string(most) + ", not " + shown(text));
    }
    return static_cast<int>(value.get<int64_t>());
}

// A value to store under an int key: a whole number within the int range.
int parseStoredInt(const std::string& text) {
    // A double holds each 32-bit int exactly, so nothing is lost on the way. Unlike parseInteger
    // this takes 3.0 or 1e3, since the test below looks at the value and not at how it was
    // written.
    const double value = parseNumber(text, "a stored value", std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max());
    if (value != std::floor(value)) {
        lineError("an int key needs a whole number");
    }
    return static_cast<int>(value);
}

bool parseSwitch(const std::string& text, const char* on, const char* off) {
    if (text == on) {
        return true;
    }
    if (text == off) {
        return false;
    }
    lineError("expected " + std::string(on) + " or " + off + ", not " + shown(text));
}

// Counts the words it is given: for a step those after the command, for a condition also its kind,
// hence 2 for `active PATH`. Passing npos as `most` lifts the upper limit, for values that may
// contain blanks.
void requireWords(const std::vector<std::string>& words, size_t least, size_t most,
                  const std::string& usage) {
    if (words.size() < least || words.size() > most) {
        lineError("usage: " + usage);
    }
}

// "Type.member" split at the dot.
std::pair<std::string, std::string> typeAndMember(const std::string& text) {
    const size_t dot = text.find('.');
    // The first dot splits and neither side may be empty. A second dot stays in the member: A.b.c
    // gives A and b.c.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        lineError("expected Type.member, not " + shown(text));
    }
    return {text.substr(0, dot), text.substr(dot + 1)};
}

// Used both while reading and while running, so a wrong name gives the same message in either. A
// registered type that is not a component is refused like an unknown one, because these steps
// reach their target through an object in the scene.
const engine::TypeInfo& componentType(const engine::TypeRegistry& types, const std::string& name) {
    const engine::TypeInfo* type = types.find(name);
    if (type == nullptr || !type->isComponent()) {
        lineError("no component type " + shown(name));
    }
    return *type;
}

const engine::FieldInfo& fieldOf(const engine::TypeInfo& type, const std::string& name) {
    const engine::FieldInfo* field = type.field(name);
    if (field == nullptr) {
        lineError("'" + type.name + "' has no field " + shown(name));
    }
    return *field;
}

// State fields belong to GameManager itself, so they are checked against its own type information
// and written as a bare field name instead of Type.field.
const engine::FieldInfo& gameStateField(const std::string& name) {
    return fieldOf(engine::typeOf<GameManager>(), name);
}

// compare treats whatever reaches its last branch as >=, so an operator added here also needs a
// branch there.
const std::vector<std::string> operators = {"==", "!=", "<=", ">=", "<", ">"};

// Reads the words of a condition, kind first, and checks names without needing a scene. For state
// and field the kind of the value is not matched against the field here; compare deals with that
// when the condition is evaluated.
Condition parseCondition(const std::vector<std::string>& words, const engine::TypeRegistry& types) {
    if (words.empty()) {
        lineError("a condition is missing");
    }
    Condition condition;
    const std::string& kind = words[0];
    if (kind == "active" || kind == "inactive") {
        requireWords(words, 2, 2, kind + " PATH");
        condition.kind = kind == "active" ? Condition::Kind::Active : Condition::Kind::Inactive;
        condition.subject = words[1];
        return condition;
    }
    if (kind == "log") {
        requireWords(words, 2, 2, "log \"TEXT\"");
        // Parsing removes the quotes and resolves escapes, so the subject holds the plain text
        // that evaluate looks for in the log.
        const Json text = parseValue(words[1]);
        if (!text.is_string()) {
            lineError("log needs quoted text");
        }
        condition.kind = Condition::Kind::Log;
        condition.subject = text.get<std::string>();
        return condition;
    }
    if (kind != "key" && kind != "state" && kind != "field") {
        lineError("unknown condition " + shown(kind) +
                  " (key, state, field, active, inactive, log)");
    }
    // There is no upper limit, because the value may span several words: kind, name and operator
    // take three, and the rest is joined into the value.
    if (words.size() < 4) {
        lineError("usage: " + kind + " NAME OP VALUE");
    }
    condition.kind = kind == "key"     ? Condition::Kind::Key
                     : kind == "state" ? Condition::Kind::State
                                       : Condition::Kind::Field;
    condition.subject = words[1];
    condition.op = words[2];
    if (std::find(operators.begin(), operators.end(), condition.op) == operators.end()) {
        lineError("unknown comparison " + shown(condition.op) + " (== != < <= > >=)");
    }
    condition.value = parseValue(joined(words, 3));
    // storedKey yields an int or a float, so a text or a boolean to compare it with is refused
    // before the scenario starts.
    if (condition.kind == Condition::Kind::Key && !condition.value.is_number()) {
        lineError("stored keys hold numbers");
    }
    if (condition.kind == Condition::Kind::State) {
        // Called for its check alone: it throws when the field is unknown. The lookup for a
        // component field below works the same way.
        gameStateField(condition.subject);
    } else if (condition.kind == Condition::Kind::Field) {
        const auto [type, field] = typeAndMember(condition.subject);
        fieldOf(componentType(types, type), field);
    }
    return condition;
}

// The argument as written: a number, true or false, quoted text, or, for a method taking text,
// a bare word.
engine::Argument writtenArgument(const std::string& text, engine::ArgumentKind wanted) {
    // Taken as written, so 12 or true also reaches a text method as text. A word that starts with
    // a quote goes on to parseValue, which removes the quotes and resolves escapes.
    if (wanted == engine::ArgumentKind::String && !text.empty() && text.front() != '"') {
        return text;
    }
    const Json value = parseValue(text);
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // Negative whole numbers are handled here; the non-negative ones, which JSON keeps as
    // unsigned, by the next test.
    if (value.is_number_integer() && !value.is_number_unsigned() &&
        value.get<int64_t>() >= std::numeric_limits<int>::min() &&
        value.get<int64_t>() <= std::numeric_limits<int>::max()) {
        return static_cast<int>(value.get<int64_t>());
    }
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        return static_cast<int>(value.get<uint64_t>());
    }
    // Takes fractions and whole numbers too big for an int: 2147483648 fails both tests above and
    // goes on as a float. The range test keeps the cast from overflowing.
    if (value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()) {
        return static_cast<float>(value.get<double>());
    }
    lineError(shown(text) +
              " is not an argument (an int or float in range, true or false, or "
              "quoted text)");
}

// The argument goes through the registry's own rule (as a button binding's does), once, here.
engine::Argument checkCall(const std::vector<std::string>& words,
                           const engine::TypeRegistry& types) {
    requireWords(words, 1, 2, "call Type.method [ARG]");
    const auto [type, method] = typeAndMember(words[0]);
    const engine::MethodInfo* info = componentType(types, type).method(method);
    if (info == nullptr) {
        lineError(shown(type) + " has no method " + shown(method));
    }
    // With no argument written, the method must take none; otherwise the message names the kind it
    // wants.
    if (words.size() == 1) {
        if (info->argument != engine::ArgumentKind::None) {
            lineError(shown(words[0]) + " takes " +
                      std::string(engine::argumentKindName(info->argument)));
        }
        return {};
    }
    try {
        return engine::convertArgument(info->argument, writtenArgument(words[1], info->argument),
                                       words[0]);
    } catch (const engine::Error& error) {
        // parseScenario catches LineError and not engine::Error, so without this change of type
        // the message would lose its scenario and line. checkValue does the same.
        lineError(error.what());
    }
}

// A value for set-state or set-field fits its field's kind and range (the loader's own check).
void checkValue(const engine::ValueType& type, const Json& value, const std::string& where) {
    try {
        engine::io::checkPlainValue(type, value, where);
    } catch (const engine::Error& error) {
        lineError(error.what());
    }
}

// Reads step.words into the typed fields and throws at the first thing wrong. Which fields are
// filled depends on the command, so runStep has to read the same ones in its matching case.
void checkArguments(Step& step, const engine::TypeRegistry& types) {
    const std::vector<std::string>& words = step.words;
    switch (step.command) {
        case Command::Scene:
            requireWords(words, 1, 1, "scene N");
            step.count = parseInteger(words[0], "a build index", 0, highestBuildIndex);
            break;
        case Command::Wait:
            requireWords(words, 1, 1, "wait SECONDS");
            step.number = parseSeconds(words[0], "a wait");
            break;
        case Command::Frames:
            requireWords(words, 1, 1, "frames N");
            step.count = parseInteger(words[0], "a frame count", 1, mostStepFrames);
            break;
        case Command::Until: {
            std::vector<std::string> rest = words;
            // The pair must go before the condition is read, or it would be joined into the value.
            // In `key coins >= 5 timeout 30` word 4 of six is "timeout", so 30 becomes the limit
            // and the first four words stay. Without the pair the default in Step stands.
            if (rest.size() >= 2 && rest[rest.size() - 2] == "timeout") {
                step.timeout = parseSeconds(rest.back(), "a timeout");
                rest.resize(rest.size() - 2);
            }
            step.condition = parseCondition(rest, types);
            break;
        }
        case Command::Expect:
            step.condition = parseCondition(words, types);
            break;
        case Command::Call:
            step.argument = checkCall(words, types);
            break;
        case Command::Press:
            // The path is not looked up yet, since the object belongs to whichever scene is loaded
            // when the step runs; a wrong path fails in press.
            requireWords(words, 1, 1, "press PATH");
            break;
        case Command::SetKey:
            requireWords(words, 3, 3, "set-key KEY int|float VALUE");
            step.flag = parseSwitch(words[1], "int", "float");
            // One double carries either kind to setKey, which casts it back according to flag. The
            // ranges checked here keep both casts in bounds.
            step.number = step.flag ? parseStoredInt(words[2])
                                    : parseNumber(words[2], "a stored value",
                                                  -std::numeric_limits<float>::max(),
                                                  std::numeric_limits<float>::max());
            break;
        case Command::SetState:
            requireWords(words, 2, std::string::npos, "set-state FIELD VALUE");
            step.value = parseValue(joined(words, 1));
            checkValue(*gameStateField(words[0]).type, step.value, "state " + words[0]);
            break;
        case Command::SetField: {
            requireWords(words, 2, std::string::npos, "set-field Type.field VALUE");
            const auto [type, field] = typeAndMember(words[0]);
            step.value = parseValue(joined(words, 1));
            checkValue(*fieldOf(componentType(types, type), field).type, step.value, words[0]);
            break;
        }
        case Command::Input:
            // Inputs and axes are normalised, as a stick or a pedal gives them.
            requireWords(words, 2, 2, "input NAME VALUE");
            step.number = parseNumber(words[1], "an input value", -1.0, 1.0);
            break;
        case Command::Bot:
            requireWords(words, 1, 1, "bot on|off");
            step.flag = parseSwitch(words[0], "on", "off");
            break;
        case Command::Online:
            requireWords(words, 1, 1, "online true|false");
            step.flag = parseSwitch(words[0], "true", "false");
            break;
    }
}

// ---- running ----

std::string describe(const Condition& condition) {
    // Writes the condition back much as the scenario spells it, for failure messages. dump() puts
    // quotes around text, so "5" and 5 can be told apart.
    switch (condition.kind) {
        case Condition::Kind::Key:
            return "key " + condition.subject + " " + condition.op + " " + condition.value.dump();
        case Condition::Kind::State:
            return "state " + condition.subject + " " + condition.op + " " + condition.value.dump();
        case Condition::Kind::Field:
            return "field " + condition.subject + " " + condition.op + " " + condition.value.dump();
        case Condition::Kind::Active:
            return "active " + condition.subject;
        case Condition::Kind::Inactive:
            return "inactive " + condition.subject;
        case Condition::Kind::Log:
            // Wrapping the text in Json restores the quotes and escapes that parseCondition
            // removed.
            return "log " + Json(condition.subject).dump();
    }
    return {};
}

// Two numbers are compared as doubles whatever their JSON kind, so 3 equals 3.0. Any other pair
// knows equality alone; asking for its order fails the step instead of giving false.
bool compare(const Json& actual, const std::string& op, const Json& expected) {
    if (actual.is_number() && expected.is_number()) {
        const double a = actual.get<double>();
        const double b = expected.get<double>();
        return op == "=="   ? a == b
               : op == "!=" ? a != b
               : op == "<"  ? a < b
               : op == "<=" ? a <= b
               : op == ">"  ? a > b
                            : a >= b;
    }
    if (op == "==" || op == "!=") {
        // One expression serves both operators: true against false with != gives false == false,
        // so the condition holds.
        return (actual == expected) == (op == "==");
    }
    lineError("'" + op + "' compares numbers; the value is " + actual.dump());
}

Json storedKey(const std::string& key) {
    for (const auto& [name, value] : gameConstants::store().entries()) {
        if (name == key) {
            if (const int* integer = std::get_if<int>(&value)) {
                return *integer;
            }
            return std::get<float>(value);
        }
    }
    // A key with no entry counts as 0, so `key coins == 0` holds before anything was stored under
    // it.
    return 0;
}

// Finds the one component a step means. None and several both fail, because Type.member cannot say
// which of several is meant; the message then lists their paths. Objects are not tested for being
// active.
engine::Component& theComponent(engine::App& app, const std::string& typeName) {
    const engine::TypeInfo& type = componentType(app.types(), typeName);
    std::vector<engine::Component*> found;
    for (const auto& object : app.scene().objects()) {
        for (const auto& component : object->components()) {
            if (type.isInstance(*component)) {
                found.push_back(component.get());
            }
        }
    }
    if (found.empty()) {
        lineError("no " + shown(typeName) + " component in the scene");
    }
    if (found.size() > 1) {
        std::string where;
        for (engine::Component* component : found) {
            where += (where.empty() ? "" : ", ") + component->gameObject().path();
        }
        lineError(std::to_string(found.size()) + " '" + typeName + "' components in the scene (" +
                  where + ")");
    }
    return *found.front();
}

Json componentField(engine::App& app, const std::string& subject) {
    const auto [type, field] = typeAndMember(subject);
    engine::Component& component = theComponent(app, type);
    // Looked up on the type the component itself reports; info.address then gives the place of
    // that field inside this component.
    const engine::FieldInfo& info = fieldOf(component.type(), field);
    return engine::io::valueToJson(*info.type, info.address(&component));
}

// Including inactive objects lets `inactive PATH` hold, and lets press report a button that did
// not take the click. A path that leads nowhere is an error for `active` and `inactive` alike, not
// a condition that is false.
engine::GameObject& objectAt(engine::App& app, const std::string& path) {
    engine::GameObject* object = app.scene().findIncludingInactive(path);
    if (object == nullptr) {
        lineError("no object at " + shown(path));
    }
    return *object;
}

Evaluation compared(const Json& actual, const Condition& condition) {
    return {compare(actual, condition.op, condition.value), actual.dump()};
}

void call(Session& session, const Step& step) {
    const auto [type, method] = typeAndMember(step.words[0]);
    engine::Component& component = theComponent(session.app(), type);
    // Relies on checkCall having refused unknown methods while reading, so the pointer is used
    // without a test.
    const engine::MethodInfo& info = *component.type().method(method);
    // As a press in play would: a scene load it asks for waits until the call has returned.
    session.app().runAsFrameWork([&] { info.call(&component, step.argument); });
}

void press(Session& session, const std::string& path) {
    engine::GameObject& object = objectAt(session.app(), path);
    auto* button = object.getComponent<engine::Button>();
    if (button == nullptr) {
        lineError("no button at " + shown(path));
    }
    bool taken = false;
    // The result comes out through a captured reference, so this counts on runAsFrameWork having
    // run the function by the time it returns.
    session.app().runAsFrameWork([&] { taken = button->click(); });
    if (!taken) {
        lineError("the button at " + shown(path) +
                  " did not take the click (inactive or not interactable)");
    }
}

// Writes to the same store that storedKey reads. flag tells which kind step.number holds.
void setKey(const Step& step) {
    engine::SettingsStore& store = gameConstants::store();
    if (step.flag) {
        store.setInt(step.words[0], static_cast<int>(step.number));
    } else {
        store.setFloat(step.words[0], static_cast<float>(step.number));
    }
}

void setState(const Step& step) {
    const engine::FieldInfo& field = gameStateField(step.words[0]);
    engine::io::assignPlainValue(*field.type, field.address(&GameManager::Instance()), step.value,
                                 "state " + step.words[0]);
}

// The component is sought again for each step, since a scene load in between could have replaced
// it.
void setField(Session& session, const Step& step) {
    const auto [type, field] = typeAndMember(step.words[0]);
    engine::Component& component = theComponent(session.app(), type);
    const engine::FieldInfo& info = fieldOf(component.type(), field);
    engine::io::assignPlainValue(*info.type, info.address(&component), step.value, step.words[0]);
}

void until(Session& session, const Step& step) {
    // Declared outside the polling function so that a timeout can report what the final check
    // found.
    Evaluation last;
    const bool reached = session.runUntil(
        [&] {
            last = evaluate(session, step.condition);
            return last.holds;
        },
        step.timeout);
    // An unmet condition is not called a timeout when the game has asked to quit; runScenario sees
    // the same request and ends the run.
    if (!reached && !session.app().quitRequested()) {
        // The stream prints 30 as 30, where std::to_string would give 30.000000.
        std::ostringstream seconds;
        seconds << step.timeout;
        lineError("timed out after " + seconds.str() + " s waiting for " +
                  describe(step.condition) + " (actual " + last.actual + ")");
    }
}

// Checks once, at this moment; until is the step that waits.
void expect(Session& session, const Step& step) {
    const Evaluation result = evaluate(session, step.condition);
    if (!result.holds) {
        lineError("expected " + describe(step.condition) + ", actual " + result.actual);
    }
}

// Relies on the counts and ranges established by checkArguments: words[0] and the typed fields are
// read with no further test.
void runStep(Session& session, const Step& step) {
    const std::vector<std::string>& words = step.words;
    switch (step.command) {
        case Command::Scene:
            return session.loadScene(step.count);
        case Command::Wait:
            return session.seconds(step.number);
        case Command::Frames:
            return session.frames(step.count);
        case Command::Until:
            return until(session, step);
        case Command::Call:
            return call(session, step);
        case Command::Press:
            return press(session, words[0]);
        case Command::SetKey:
            return setKey(step);
        case Command::SetState:
            return setState(step);
        case Command::SetField:
            return setField(session, step);
        case Command::Input:
            return session.holdInput(words[0], static_cast<float>(step.number));
        case Command::Bot:
            session.bot().enabled = step.flag;
            return;
        case Command::Online:
            session.app().require<engine::sdk::Platform>().reachability().setInternetReachable(
                step.flag);
            return;
        case Command::Expect:
            return expect(session, step);
    }
}

}  // namespace

// Throws at the first bad line, so the caller gets either all steps checked or none.
std::vector<Step> parseScenario(std::istream& in, const std::string& name,
                                const engine::TypeRegistry& types) {
    std::vector<Step> steps;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the scenario.
        ++line;
        try {
            std::vector<std::string> words = splitWords(text);
            if (words.empty()) {
                continue;
            }
            auto command = commands().find(words[0]);
            if (command == commands().end()) {
                lineError("unknown step " + shown(words[0]));
            }
            Step step;
            step.line = line;
            // Rebuilt from the words, so comments and extra blanks do not show up in the
            // transcript or in messages.
            step.text = joined(words, 0);
            step.command = command->second;
            // Has to come before checkArguments, which reads the arguments from step.words. The
            // command itself is left out.
            step.words.assign(words.begin() + 1, words.end());
            checkArguments(step, types);
            steps.push_back(std::move(step));
        } catch (const LineError& error) {
            throw ScenarioFailure(name + ":" + std::to_string(line) + ": " + error.message);
        }
    }
    return steps;
}

// Looks at the present state on each call, so until can ask again and again. A subject that cannot
// be found throws LineError, and so is not taken for a condition that does not hold yet.
Evaluation evaluate(Session& session, const Condition& condition) {
    engine::App& app = session.app();
    switch (condition.kind) {
        case Condition::Kind::Key:
            return compared(storedKey(condition.subject), condition);
        case Condition::Kind::State: {
            const engine::FieldInfo& field = gameStateField(condition.subject);
            return compared(
                engine::io::valueToJson(*field.type, field.address(&GameManager::Instance())),
                condition);
        }
        case Condition::Kind::Field:
            return compared(componentField(app, condition.subject), condition);
        case Condition::Kind::Active:
        case Condition::Kind::Inactive: {
            const bool active = objectAt(app, condition.subject).activeInHierarchy();
            // One comparison serves both kinds: for an inactive object `active` is false, and with
            // `inactive` the right side is false too, so the condition holds.
            return {active == (condition.kind == Condition::Kind::Active),
                    active ? "active" : "inactive"};
        }
        case Condition::Kind::Log: {
            const bool found = app.log().contains(condition.subject);
            return {found, found ? "logged" : "not in the log"};
        }
    }
    return {};
}

void runScenario(Session& session, const std::vector<Step>& steps, const std::string& name) {
    for (const Step& step : steps) {
        // Written before the step runs, so a failing step is already in the transcript.
        session.transcript().line("scenario " + std::to_string(step.line) + ": " + step.text);
        try {
            runStep(session, step);
        } catch (const LineError& error) {
            throw ScenarioFailure(name + ":" + std::to_string(step.line) + ": " +
                                  shortened(step.text) + ": " + error.message);
        } catch (const engine::Error& error) {
            // Errors thrown by engine code during the step get the same prefix as a LineError;
            // other exception types pass through unchanged.
            throw ScenarioFailure(name + ":" + std::to_string(step.line) + ": " +
                                  shortened(step.text) + ": " + error.what());
        }
        // Tested after each step, so a quit takes effect before the next one begins. The run then
        // ends normally and not as a failure.
        if (session.app().quitRequested()) {
            session.transcript().line(
                "the game quit the application: the remaining steps are skipped");
            return;
        }
    }
}

}  // namespace play
