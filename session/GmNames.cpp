/*
 * Maps General MIDI program numbers and family indices to display text, with no state beyond
 * constant tables. Programs holds the 128 melodic names indexed directly by program number, Kits
 * lists only the program numbers that have a drum-kit name, and Families names the 16 groups of
 * eight programs. GmProgramName chooses between the kit search and the melodic table from the
 * channel and bank, and GmFamilyCaption turns a family index into its program range plus name.
 */
#include "GmNames.h"

#include <cstdio>

namespace zelto {
namespace {

// Indexed by program number 0..127, so the order of the entries is the mapping itself; inserting
// or removing one shifts every later name.
constexpr const char* Programs[128] = {
    "Acoustic Grand", "Bright Acoustic", "Electric Grand", "Honky-Tonk", "Electric Piano 1", "Electric Piano 2",
    "Harpsichord", "Clavinet", "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone",
    "Tubular Bells", "Dulcimer", "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ",
    "Accordion", "Harmonica", "Tango Accordion", "Nylon String Guitar", "Steel String Guitar",
    "Electric Jazz Guitar", "Electric Clean Guitar", "Electric Muted Guitar", "Overdriven Guitar",
    "Distortion Guitar", "Guitar Harmonics", "Acoustic Bass", "Electric Bass(finger)", "Electric Bass(pick)",
    "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola", "Cello",
    "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani", "String Ensemble 1",
    "String Ensemble 2", "SynthStrings 1", "SynthStrings 2", "Choir Aahs", "Voice Oohs", "Synth Voice",
    "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section",
    "SynthBrass 1", "SynthBrass 2", "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn",
    "Bassoon", "Clarinet", "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Skakuhachi", "Whistle",
    "Ocarina", "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)", "Lead 5 (charang)",
    "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass+lead)", "Pad 1 (new age)", "Pad 2 (warm)",
    "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)",
    "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)", "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe",
    "Fiddle", "Shanai", "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom",
    "Synth Drum", "Reverse Cymbal", "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot"};

// The kit numbers are sparse, so each kit carries its own program number and lookup is a linear
// search instead of an index.
struct TKit {
  int Program;
  const char* Name;
};
// Only these sixteen program numbers have a kit name; any other program on a percussion channel or
// bank falls through to "Unk perc set".
constexpr TKit Kits[] = {{0, "Standard 1"}, {1, "Standard 2"}, {7, "Room 1"},       {8, "Room 2"},
                         {16, "Power"},     {24, "Electronic"}, {25, "TR-909"},     {26, "Dance"},
                         {32, "Jazz"},      {40, "Brush"},      {48, "Orchestra"},  {49, "Ethnic"},
                         {50, "Kick + Snare"}, {56, "Sound FX"}, {57, "Rythm FX"}, {127, "CM 64/32"}};

constexpr const char* Families[16] = {"Piano",         "Chromatic Percussion", "Organ",   "Guitar",
                                      "Bass",          "Strings",              "Ensemble", "Brass",
                                      "Reed",          "Pipe",                 "Synth Lead", "Synth Pad",
                                      "Synth Effects", "Ethnic",               "Percussive", "Sound Effects"};

}  // namespace

std::string GmProgramName(int program, int bank, int channel)
{
  // Channel 9 is zero-based, i.e. the tenth channel. Either condition alone forces the kit search:
  // program 0 in bank 128 gives "Standard 1", while program 3 on channel 9 gives "Unk perc set"
  // even though Programs[3] exists.
  if (channel == 9 || bank == 128) {
    for (const TKit& k : Kits)
      if (k.Program == program)
        return k.Name;
    return "Unk perc set";
  }
  // Programs outside 0..127 give an empty name instead of reading past the table.
  return program >= 0 && program < 128 ? Programs[program] : "";
}

std::string GmFamilyCaption(int family)
{
  // Guards the Families index; anything outside 0..15 gets an empty caption.
  if (family < 0 || family > 15)
    return "";
  char text[64];
  // The %.3d precision pads to three digits, so family 1 gives "008-015: Chromatic Percussion".
  // The longest result is under 30 characters, well inside the 64-byte buffer.
  std::snprintf(text, sizeof text, "%.3d-%.3d: %s", family * 8, family * 8 + 7, Families[family]);
  return text;
}

}  // namespace zelto
