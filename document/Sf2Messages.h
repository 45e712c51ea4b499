// The bank reader's texts for the user and the trace, verbatim.
#pragma once

namespace zelto::sf2msg {

constexpr const char* CouldNotFindOriginal = "Could not find the original SoundFont file ";
constexpr const char* SomeSamplesNotAccessible = "\nSome samples may not be accessible!";
constexpr const char* UnknownFileFormat = "Unknown file format: ";
constexpr const char* CouldNotOpenFile = "Could not open file: ";
constexpr const char* ErrorInFile = "Error in file: ";
constexpr const char* ListSizeBelow4 = " List size <4!";
constexpr const char* BadInfoListSize = " Bad info list size!";
constexpr const char* Sm24SizeWrong = "SF2: Aargghhh!!!";
constexpr const char* NoSm24 = "SF2: No sm24 sub-chunk!!!";
constexpr const char* LacksVersion1 = "The file\n";
constexpr const char* LacksVersion2 =
    "\nlacks a proper sub-chunk identifying the SoundFont specification"
    "\nversion level to which the file complies. Version 2.1 will be anticipated.";
constexpr const char* RomSamples1 = "The SoundFont ";
constexpr const char* RomSamples2 = " contains ROM samples and will not perform as expected";
constexpr const char* RomPrefix = "!ROM: ";
constexpr const char* BuildError = "error";
constexpr const char* RangeOrderFault =
    "Error in SoundFont %s: The Key and/or Vel range generator(s) for some %s were found in wrong order! "
    "Zelto does not mind, but other software may complain. Just save the file to correct this error. "
    "Key range faults=%d, Vel range faults=%d.";
constexpr const char* NewBankTools = "Brivane Zelto";
constexpr const char* NewBankEngine = "E-mu 10K1";
constexpr const char* ReadEngine = "EMU8000";

}  // namespace zelto::sf2msg
