#pragma once

#include <memory>
#include <vector>

class Image;

// Sets m_exists of every picture to whether the platform can read the attributes of its file,
// folder + "\" + name. Large albums hold thousands of pictures in few folders, so the pictures are
// taken folder by folder: each folder is mapped once, and a folder holding many of them is read once
// instead of looking up every file on its own. The answer is the same as asking file by file.
void RefreshPictureExistence(const std::vector<std::unique_ptr<Image>>& pictures);
