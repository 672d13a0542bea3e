// The multi-cram batch: after the designer crammed the textures of a set of models, every
// part of its model is written back out as a model of its own, at the size of the binary
// model already under its name, with its lettered variants at theirs. And the situation's
// dependency hook for the map icons' art.
#pragma once

class StringList;

class CMultiCram {
public:
    // The key pressed at the end.
    int run();

private:
    void print(const char* text);
    // Stores the designer's part model as its whole model and writes base.mdl and base.bin.
    void writeModel(int model, const char* base);

    int row_ = 0;
};

// "mapicon.pbg" through the art-file finder into a dependency list.
void listMapIconArt(StringList& list);
