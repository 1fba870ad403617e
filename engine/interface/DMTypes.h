// Plain point, size and rectangle types of the reader's interface.
#pragma once

struct CPoint { int x; int y; };
struct POINT  { int x; int y; };
struct CSize  { int cx; int cy; };
struct CRect  { int left; int top; int right; int bottom; };
