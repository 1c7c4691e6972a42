#pragma once
// How the stages touch a numeric field: a read is the field's GetValue taken into extended, a
// write hands the extended result to SetValue rounded to double (a finite value beyond the
// double range is an overflow fault before the field is touched).

#include "edit_nb.h"
#include "extended.h"

inline Ext Read(TEditNb& field) { return Ext(field.GetValue()); }
inline void Write(TEditNb& field, Ext value) { field.SetValue(ToDouble(value)); }
