#pragma once

#include <QString>

namespace Vorn {

// Sort keys are fractional keys over the base-36 digits '0'-'9', 'a'-'z': their
// plain string order is the stacking order, and a new key always fits above any
// key or between two different keys, so restacking never renumbers bystanders.
// The functions are pure and accept any text, including keys made elsewhere.

// sortKeyValue: the key read as a base-36 fraction in [0, 1); characters that
// are not digits are skipped and take no place.
double sortKeyValue(const QString &key);

// sortKeyAfter: a key that sorts strictly after `key` as a string. Keys it makes
// itself have a head letter that grows with their length ("a1".."az", "b11"..),
// so string order and value order agree across lengths.
QString sortKeyAfter(const QString &key);

// sortKeyCounts: whether key is of the counting form sortKeyAfter makes (a head
// letter, then digits '1'..'z' as many as the head says), from which every later
// key is again of that form.
bool sortKeyCounts(const QString &key);

// sortKeyAdvance: the key sortKeyAfter gives when applied steps times to key
// (key itself for steps <= 0). A key of the counting form is advanced at once, by
// adding in base 35; any other key is stepped one by one.
QString sortKeyAdvance(const QString &key, qint64 steps);

// sortKeyBetween: a key strictly between `lower` and `upper` whenever one exists;
// an empty `upper` means "no upper bound" and gives sortKeyAfter(lower). The result
// never exceeds 66 characters (a key cut short ends in 'i').
QString sortKeyBetween(const QString &lower, const QString &upper);

} // namespace Vorn
