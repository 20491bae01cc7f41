// The desktop's wallpaper, through the desktop's own settings (GSettings schema
// org.gnome.desktop.background) where that schema is installed. Where it is not, there is no
// wallpaper setting to change and callers grey their command out.
#pragma once

#include <string>

bool CanSetDesktopWallpaper();
// Shows the picture file `path` (absolute) as the wallpaper. false when there is no desktop
// setting or it could not be written.
bool SetDesktopWallpaper(const std::string& path);
// The folder where this user's program data lives ($XDG_DATA_HOME/Marlquin), made when missing.
std::string GetProgramDataFolder();
