// The fifteen answers of the dialogue, in its order: the basics (the wage,
// the hours and the fare), then the bank transfer of each month, January to
// December. Field i (from 0) is read i + 1 of the dialogue, the month of
// field i is i - BASICS + 1.
export const BASICS = 3;
export const MONTHS = 12;
export const FIELDS = BASICS + MONTHS;

export const isMonth = (field) => field >= BASICS;
// 1 for January's field, 12 for December's.
export const monthOf = (field) => field - BASICS + 1;
// An answer with nothing but blanks: a month left empty, counted as 0.
export const isBlank = (text) => text.trim() === "";
