// Converts a DLS collection to SoundFont 2 with spessasynth_core, as a second opinion
// on zelto-cli convert.  Usage: node peer-convert.mjs IN.dls OUT.sf2
import { readFileSync, writeFileSync } from "node:fs";
import { SoundBankLoader, SpessaLog } from "spessasynth_core";

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error("usage: node peer-convert.mjs IN.dls OUT.sf2");
  process.exit(2);
}
SpessaLog.infoEnabled = false;
const bytes = readFileSync(input);
const bank = SoundBankLoader.fromArrayBuffer(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
// No DMOD chunk and no extended limits: a plain SoundFont 2.01 file that every reader takes.
writeFileSync(output, Buffer.from(bank.writeSF2({ writeDefaultModulators: false, writeExtendedLimits: false })));
