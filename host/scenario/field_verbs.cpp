/*
 * Carries values between a scenario argument and one record field. WriteField stores a text or a
 * number list through the field; ExpectField compares what the field holds with the argument and
 * throws a Failure showing both values when they differ.
 */
#include "host/scenario/field_verbs.h"

#include <cmath>
#include <vector>

#include "host/core/console.h"

namespace host::scenario {

void WriteField(const RecordField &field, void *record, const Args &args, size_t i) {
  if (field.kind == RecordField::Kind::Text) {
    field.SetText(record, args.Text(i));
  } else {
    field.Set(record, args.Floats(i));
  }
}

void ExpectField(const std::string &what, const RecordField &field, const void *record, const Args &args, size_t i) {
  if (field.kind == RecordField::Kind::Text) {
    // A text comparison takes no tolerance, so any argument after the text is bad usage.
    if (args.Size() != i + 1) args.BadUsage();
    const std::string expected = args.Text(i);
    const std::string actual = field.Text(record);
    if (actual != expected) throw Failure{"expected " + what + " \"" + expected + "\", it is \"" + actual + "\""};
    return;
  }
  const std::vector<double> expected = args.Floats(i);
  if (expected.size() != field.count) {
    throw BadInput{field.name + (field.count == 1 ? " holds one number" : " is a vector, written [x y z]")};
  }
  const double tolerance = args.Tolerance(i + 1);
  const std::vector<double> actual = field.Get(record);
  for (size_t k = 0; k < actual.size(); ++k) {
    // Written as a negated <= so that a NaN on either side counts as a mismatch, even NaN against
    // NaN; e.g. expected 1 within 0.5 passes for 1.4 and fails for 1.6.
    if (!(std::fabs(actual[k] - expected[k]) <= tolerance)) {
      std::string wanted;
      for (double value : expected) wanted += (wanted.empty() ? "" : " ") + Format("%g", value);
      if (field.count > 1) wanted = "[" + wanted + "]";
      throw Failure{"expected " + what + " " + wanted + (tolerance > 0 ? Format(" (within %g)", tolerance) : "") +
                    ", it is " + field.Format(record)};
    }
  }
}

}  // namespace host::scenario
