// Scenario verbs of the engine's effect lists: a beam, particle or tracer record appended
// with its fields by name, clearing the lists, the particle size, palette entries, and
// reading a record back after a frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/efx_records.h"
#include "host/efx/efx_engine.h"
#include "host/gl/gl_engine.h"
#include "host/scenario/field_verbs.h"
#include "host/scenario/record_fields.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

using efx::Efx;

// Builds the BEAM field table once, on the first call. Append and ExpectEfx reach it through
// KindOf.
const RecordFields &BeamFields() {
#define F(member) QORV_RECORD_FIELD(BEAM, member)
  static const RecordFields fields{F(type),        F(flags),      F(source),     F(target),    F(delta), F(t),
                                   F(freq),        F(die),        F(width),      F(amplitude), F(r),     F(g),
                                   F(b),           F(brightness), F(speed),      F(frameRate), F(frame), F(segments),
                                   F(startEntity), F(endEntity),  F(modelIndex), F(frameCount)};
#undef F
  return fields;
}

const RecordFields &ParticleFields() {
#define F(member) QORV_RECORD_FIELD(particle_t, member)
  // Particles and tracers are both particle_t, so both use this one table.
  static const RecordFields fields{F(org), F(color), F(unused), F(vel), F(ramp), F(die), F(type)};
#undef F
  return fields;
}

// The list a word names and its record's fields.
struct Kind {
  const RecordFields *fields;
  bool beam;
};

// Any word other than beam, particle or tracer is bad input. Every caller checks the word here
// before Record or Append relies on it.
Kind KindOf(const std::string &word) {
  if (word == "beam") return {&BeamFields(), true};
  if (word == "particle" || word == "tracer") return {&ParticleFields(), false};
  throw BadInput{"effects are beam, particle or tracer"};
}

// Answers null when n is past the end of the list. Any word other than "beam" or "particle" falls
// to the tracers, which is safe only because KindOf has already checked the word.
void *Record(const std::string &word, size_t n) {
  auto &lists = Efx();
  if (word == "beam") return n < lists.beams.size() ? &lists.beams[n] : nullptr;
  auto &records = word == "particle" ? lists.particles : lists.tracers;
  return n < records.size() ? &records[n] : nullptr;
}

const RecordField &FieldNamed(const Kind &kind, const std::string &name) {
  const RecordField *field = kind.fields->Find(name);
  // The error message names the kind's known fields, so a misspelt field shows the choices.
  if (field == nullptr) throw BadInput{"no field " + name + " (" + kind.fields->Names(30) + ")"};
  return *field;
}

void Append(const Args &args) {
  const std::string word = args.Word(0);
  const Kind kind = KindOf(word);
  // After the kind word, the arguments must come in name/value pairs. For example, "efx beam width
  // 4 r 255" has 5 arguments, and (5 - 1) % 2 is 0.
  if ((args.Size() - 1) % 2 != 0) throw BadInput{"each field has a value"};
  void *record = nullptr;
  if (kind.beam) {
    // The record is appended before any pair is read. A bad pair later in the line throws with the
    // record still in its list, holding the fields written so far.
    Efx().beams.emplace_back();
    record = &Efx().beams.back();
  } else {
    auto &records = word == "particle" ? Efx().particles : Efx().tracers;
    records.emplace_back();
    record = &records.back();
  }
  // These flags record whether a field was set by hand, so the values worked out below never
  // overwrite it.
  bool delta_given = false, segments_given = false;
  for (size_t i = 1; i < args.Size(); i += 2) {
    const std::string name = args.Word(i);
    delta_given = delta_given || name == "delta";
    segments_given = segments_given || name == "segments";
    // "sprite" is a beam word with no field of its own: it loads the sprite, stores its model
    // index, and sets frameCount to 1.
    if (kind.beam && name == "sprite") {
      const int index = efx::ClientSpriteIndex(args.Text(i + 1));
      if (index == 0) throw BadInput{"no sprite " + args.Text(i + 1) + " (generate sprites first)"};
      static_cast<BEAM *>(record)->modelIndex = index;
      static_cast<BEAM *>(record)->frameCount = 1;
      continue;
    }
    WriteField(FieldNamed(kind, name), record, args, i + 1);
  }
  // The engine makes a beam with its delta from the end points and its segments from
  // its length.
  if (!kind.beam) return;
  BEAM *beam = static_cast<BEAM *>(record);
  if (!delta_given) {
    // The delta is worked out before the segments, because the length below is read from the
    // delta, whether given or derived.
    for (int i = 0; i < 3; ++i) beam->delta[i] = beam->target[i] - beam->source[i];
  }
  if (!segments_given) {
    const double length =
        std::sqrt(beam->delta[0] * beam->delta[0] + beam->delta[1] * beam->delta[1] + beam->delta[2] * beam->delta[2]);
    // The segment count is the length times 0.25 when amplitude is at least 0.5, otherwise times
    // 0.075, plus 3, capped at 128 and truncated. A beam from 0 0 0 to 100 0 0 with amplitude 0
    // gives 100 * 0.075 + 3 = 10.5, so 10 segments; with amplitude 1 it gives 28; a length of 1000
    // with amplitude 1 is capped at 128.
    beam->segments = static_cast<int>(std::min(length * (beam->amplitude >= 0.5f ? 0.25 : 0.075) + 3.0, 128.0));
  }
}

void EfxVerb(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  const std::string word = args.Word(0);
  // The control words are checked first. Any other first word is taken as a record kind, and
  // Append rejects anything that is not one.
  if (word == "clear") {
    args.ExpectCount(1);
    efx::Clear();
  } else if (word == "partsize") {
    args.ExpectCount(2);
    Efx().partsize = static_cast<float>(args.Float(1));
  } else if (word == "pool") {
    args.ExpectCount(2);
    const long long free = args.Integer(1);
    if (free < 0 || free > 65536) throw BadInput{"the pool holds 0 to 65536 points"};
    Efx().pool_free = static_cast<int>(free);
  } else {
    Append(args);
  }
}
const VerbRegistrar kEfx("efx", "efx beam|particle|tracer FIELD VALUE... | efx clear | efx partsize SIZE | efx pool N",
                         EfxVerb);

// Takes two forms: "custom" with 0 or 1, or an index followed by three channels.
void Palette(Run &run, const Args &args) {
  if (args.Size() == 2 && args.Word(0) == "custom") {
    const long long custom = args.Integer(1);
    if (custom != 0 && custom != 1) throw BadInput{"palette custom 0|1"};
    gl::SetCustomPalette(custom != 0);
    return;
  }
  args.ExpectCount(4);
  const long long index = args.Integer(0);
  if (index < 0 || index > 255) throw BadInput{"palette entries are 0 to 255"};
  uint8_t rgb[3];
  // All three channels are checked before SetPaletteEntry runs, so one bad channel leaves the
  // entry unchanged.
  for (size_t i = 0; i < 3; ++i) {
    const long long value = args.Integer(i + 1);
    if (value < 0 || value > 255) throw BadInput{"colour channels are 0 to 255"};
    rgb[i] = static_cast<uint8_t>(value);
  }
  gl::SetPaletteEntry(static_cast<int>(index), rgb[0], rgb[1], rgb[2]);
}
const VerbRegistrar kPalette("palette", "palette INDEX R G B | palette custom 0|1", Palette);

void ExpectEfx(Run &run, const Args &args) {
  // Four arguments, or five with a tolerance.
  args.ExpectBetween(4, 5);
  const std::string word = args.Word(0);
  const Kind kind = KindOf(word);
  const long long n = args.Integer(1);
  const RecordField &field = FieldNamed(kind, args.Word(2));
  // A negative n is treated like a number past the end of the list. A missing record is reported
  // as a Failure of the expectation, while a bad kind or field is reported as BadInput.
  const void *record = n >= 0 ? Record(word, static_cast<size_t>(n)) : nullptr;
  if (record == nullptr) throw Failure{"there is no " + word + " " + std::to_string(n)};
  ExpectField(word + " " + std::to_string(n) + " " + field.name, field, record, args, 3);
}
const VerbRegistrar kExpectEfx("expect efx", "expect efx beam|particle|tracer N FIELD VALUE [TOLERANCE]", ExpectEfx);

}  // namespace

}  // namespace host::scenario
