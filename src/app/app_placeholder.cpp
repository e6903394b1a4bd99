// Placeholder so the application library has a translation unit until the windows land.
