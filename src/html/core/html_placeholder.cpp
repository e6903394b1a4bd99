// Placeholder so the rendering library has a translation unit until its parts land.
