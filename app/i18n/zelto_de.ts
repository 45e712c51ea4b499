<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Zelto</name>
    <message>
        <source>     Exit     </source>
        <translation>     Beenden     </translation>
    </message>
    <message>
        <source>    Basic    </source>
        <translation>    Basis    </translation>
    </message>
    <message>
        <source>  Envelopes </source>
        <translation>  Hüllkurven </translation>
    </message>
    <message>
        <source>"Concave" curves:</source>
        <translation>"Konkave" Kurven:</translation>
    </message>
    <message>
        <source>"Convex" curves:</source>
        <translation>"Konvexe" Kurven:</translation>
    </message>
    <message>
        <source>%d samples to distribute. The range in "Key range" will be used for distributing the samples. Please at first make sure the correct range is defined!</source>
        <translation>%d Samples zu verteilen. Zum Verteilen wird der Bereich unter "Tastenbereich" verwendet. Bitte zuerst sicherstellen, dass der richtige Bereich festgelegt ist!</translation>
    </message>
    <message>
        <source>&amp;Add Samples...</source>
        <translation>Samples &amp;hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Close file</source>
        <translation>Datei s&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;New file</source>
        <translation>&amp;Neue Datei</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Open File</source>
        <translation>Datei ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>+15dB</source>
        <translation>+15dB</translation>
    </message>
    <message>
        <source>-- Equalizer --</source>
        <translation>-- Equalizer --</translation>
    </message>
    <message>
        <source>-- Tools --</source>
        <translation>-- Werkzeuge --</translation>
    </message>
    <message>
        <source>-- Used by Instruments --</source>
        <translation>-- Verwendet von Instrumenten --</translation>
    </message>
    <message>
        <source>-100 dB</source>
        <translation>-100 dB</translation>
    </message>
    <message>
        <source>-15dB</source>
        <translation>-15dB</translation>
    </message>
    <message>
        <source>-60 dB</source>
        <translation>-60 dB</translation>
    </message>
    <message>
        <source>-&gt; Filter Fq</source>
        <translation>-&gt; Filterfrequenz</translation>
    </message>
    <message>
        <source>-&gt; Pitch</source>
        <translation>-&gt; Tonhöhe</translation>
    </message>
    <message>
        <source>-&gt; Volume</source>
        <translation>-&gt; Lautstärke</translation>
    </message>
    <message>
        <source>0 dB</source>
        <translation>0 dB</translation>
    </message>
    <message>
        <source>0.10 %</source>
        <translation>0,10 %</translation>
    </message>
    <message>
        <source>0dB</source>
        <translation>0dB</translation>
    </message>
    <message>
        <source>1&amp;&amp;2 Side by Side</source>
        <translation>1&amp;&amp;2 nebeneinander</translation>
    </message>
    <message>
        <source>1&amp;2 Side by Side</source>
        <translation>1&amp;2 nebeneinander</translation>
    </message>
    <message>
        <source>10 %</source>
        <translation>10 %</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>44100 Hz</source>
        <translation>44100 Hz</translation>
    </message>
    <message>
        <source>48000 Hz</source>
        <translation>48000 Hz</translation>
    </message>
    <message>
        <source>&lt;- Prev</source>
        <translation>&lt;- Zurück</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add Copy</source>
        <translation>Kopie hinzufügen</translation>
    </message>
    <message>
        <source>Add NULL Copy</source>
        <translation>NULL-Kopie hinzufügen</translation>
    </message>
    <message>
        <source>Add Samples</source>
        <translation>Samples hinzufügen</translation>
    </message>
    <message>
        <source>Add a new modulator</source>
        <translation>Einen neuen Modulator hinzufügen</translation>
    </message>
    <message>
        <source>Add comment to file name</source>
        <translation>Kommentar an den Dateinamen anfügen</translation>
    </message>
    <message>
        <source>Add new</source>
        <translation>Neu hinzufügen</translation>
    </message>
    <message>
        <source>Add silence</source>
        <translation>Stille hinzufügen</translation>
    </message>
    <message>
        <source>All Snapshot files this file:</source>
        <translation>Alle Snapshot-Dateien dieser Datei:</translation>
    </message>
    <message>
        <source>Alpha sort &amp;Audio and Instruments</source>
        <translation>&amp;Audio und Instrumente alphabetisch</translation>
    </message>
    <message>
        <source>Alpha sort &amp;Presets</source>
        <translation>&amp;Presets alphabetisch</translation>
    </message>
    <message>
        <source>Always load last configuration</source>
        <translation>Immer die letzte Konfiguration laden</translation>
    </message>
    <message>
        <source>Always play sample to end</source>
        <translation>Sample immer bis zum Ende spielen</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Apply change</source>
        <translation>Änderung anwenden</translation>
    </message>
    <message>
        <source>Apply change
... or leave until you save the file</source>
        <translation>Änderung anwenden
... oder bis zum Speichern der Datei lassen</translation>
    </message>
    <message>
        <source>Apply equalizer to the stereo linked sample also</source>
        <translation>Equalizer auch auf das verknüpfte Stereo-Sample anwenden</translation>
    </message>
    <message>
        <source>Apply to all samples</source>
        <translation>Auf alle Samples anwenden</translation>
    </message>
    <message>
        <source>Apply to all samples for this instrument</source>
        <translation>Auf alle Samples dieses Instruments anwenden</translation>
    </message>
    <message>
        <source>Apply to the linked stereo sample also</source>
        <translation>Auch auf das verknüpfte Stereo-Sample anwenden</translation>
    </message>
    <message>
        <source>Arrange Instrument splits</source>
        <translation>Instrument-Splits anordnen</translation>
    </message>
    <message>
        <source>Ask what to do</source>
        <translation>Nachfragen</translation>
    </message>
    <message>
        <source>Assign to keyboard regions</source>
        <translation>Tastaturbereichen zuordnen</translation>
    </message>
    <message>
        <source>At the beginning</source>
        <translation>Am Anfang</translation>
    </message>
    <message>
        <source>At the end</source>
        <translation>Am Ende</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Attack</translation>
    </message>
    <message>
        <source>Attenuation</source>
        <translation>Dämpfung</translation>
    </message>
    <message>
        <source>Attenuation and pan</source>
        <translation>Dämpfung und Panorama</translation>
    </message>
    <message>
        <source>Audio Sample</source>
        <translation>Audio-Sample</translation>
    </message>
    <message>
        <source>Audio Samples</source>
        <translation>Audio-Samples</translation>
    </message>
    <message>
        <source>Auto-name Instruments</source>
        <translation>Instrumente automatisch benennen</translation>
    </message>
    <message>
        <source>Auto-name Presets</source>
        <translation>Presets automatisch benennen</translation>
    </message>
    <message>
        <source>Auto-name audio Samples</source>
        <translation>Samples automatisch benennen</translation>
    </message>
    <message>
        <source>Automatically open port for input when Zelto is active</source>
        <translation>Eingang automatisch öffnen, wenn Zelto aktiv ist</translation>
    </message>
    <message>
        <source>Autosort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Autosort Instrument Splits</source>
        <translation>Instrument-Splits sortieren</translation>
    </message>
    <message>
        <source>Autosort splits</source>
        <translation>Splits sortieren</translation>
    </message>
    <message>
        <source>Available samples</source>
        <translation>Verfügbare Samples</translation>
    </message>
    <message>
        <source>BNK</source>
        <translation>BNK</translation>
    </message>
    <message>
        <source>Bad stereo link! Choose a new one:</source>
        <translation>Fehlerhafte Stereo-Verknüpfung! Neue wählen:</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Bank  :  Preset   Name</source>
        <translation>Bank  :  Preset   Name</translation>
    </message>
    <message>
        <source>Based on Root key</source>
        <translation>Nach Grundton</translation>
    </message>
    <message>
        <source>Better (anti-aliasing, slower)</source>
        <translation>Besser (Anti-Aliasing, langsamer)</translation>
    </message>
    <message>
        <source>CHN</source>
        <translation>KAN</translation>
    </message>
    <message>
        <source>CLick to choose curve type</source>
        <translation>Klicken, um den Kurventyp zu wählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Change Bank for all Presets</source>
        <translation>Bank aller Presets ändern</translation>
    </message>
    <message>
        <source>Change Global value for multiple instruments</source>
        <translation>Globalen Wert für mehrere Instrumente ändern</translation>
    </message>
    <message>
        <source>Change Global value for multiple presets</source>
        <translation>Globalen Wert für mehrere Presets ändern</translation>
    </message>
    <message>
        <source>Change Instrument for Layer</source>
        <translation>Instrument des Layers ändern</translation>
    </message>
    <message>
        <source>Change all samples</source>
        <translation>Alle Samples ändern</translation>
    </message>
    <message>
        <source>Change parameter for all Instruments</source>
        <translation>Parameter aller Instrumente ändern</translation>
    </message>
    <message>
        <source>Change pitch</source>
        <translation>Tonhöhe ändern</translation>
    </message>
    <message>
        <source>Change the volume (attenuation) of all layers within a Preset by this amount.</source>
        <translation>Ändert die Lautstärke (Dämpfung) aller Layer des Presets um diesen Betrag.</translation>
    </message>
    <message>
        <source>Change this sample only</source>
        <translation>Nur dieses Sample ändern</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>Alle ankreuzen</translation>
    </message>
    <message>
        <source>Check and fix L-R links</source>
        <translation>L-R-Verknüpfungen prüfen und reparieren</translation>
    </message>
    <message>
        <source>Check none</source>
        <translation>Keine ankreuzen</translation>
    </message>
    <message>
        <source>Check range</source>
        <translation>Bereich ankreuzen</translation>
    </message>
    <message>
        <source>Check to play with Global parameters on the Keyboard</source>
        <translation>Ankreuzen, um auf der Klaviatur mit den globalen Parametern zu spielen</translation>
    </message>
    <message>
        <source>Click to choose curve type</source>
        <translation>Klicken, um den Kurventyp zu wählen</translation>
    </message>
    <message>
        <source>Clicking on an Instrument or Preset displays the data table and not a zone layout </source>
        <translation>Ein Klick auf ein Instrument oder Preset zeigt die Datentabelle statt der Zonenanordnung </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close Sf2</source>
        <translation>Sf2 schließen</translation>
    </message>
    <message>
        <source>Close file</source>
        <translation>Datei schließen</translation>
    </message>
    <message>
        <source>Coarse Tune</source>
        <translation>Grobstimmung</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>Concave: Negative Bipolar</source>
        <translation>Konkav: Negativ bipolar</translation>
    </message>
    <message>
        <source>Concave: Negative Unipolar</source>
        <translation>Konkav: Negativ unipolar</translation>
    </message>
    <message>
        <source>Concave: Positive Bipolar</source>
        <translation>Konkav: Positiv bipolar</translation>
    </message>
    <message>
        <source>Concave: Positive Unipolar</source>
        <translation>Konkav: Positiv unipolar</translation>
    </message>
    <message>
        <source>Continue after release</source>
        <translation>Nach dem Loslassen fortsetzen</translation>
    </message>
    <message>
        <source>Convert all samples to 44100 Hz</source>
        <translation>Alle Samples in 44100 Hz umwandeln</translation>
    </message>
    <message>
        <source>Convex: Negative Bipolar</source>
        <translation>Konvex: Negativ bipolar</translation>
    </message>
    <message>
        <source>Convex: Negative Unipolar</source>
        <translation>Konvex: Negativ unipolar</translation>
    </message>
    <message>
        <source>Convex: Positive Bipolar</source>
        <translation>Konvex: Positiv bipolar</translation>
    </message>
    <message>
        <source>Convex: Positive Unipolar</source>
        <translation>Konvex: Positiv unipolar</translation>
    </message>
    <message>
        <source>Cop&amp;y Presets</source>
        <translation>Presets kop&amp;ieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy Presets</source>
        <translation>Presets kopieren</translation>
    </message>
    <message>
        <source>Copy Sa&amp;mples</source>
        <translation>Sa&amp;mples kopieren</translation>
    </message>
    <message>
        <source>Copy Samples</source>
        <translation>Samples kopieren</translation>
    </message>
    <message>
        <source>Copy and paste Presets</source>
        <translation>Presets kopieren und einfügen</translation>
    </message>
    <message>
        <source>Copy presets from</source>
        <translation>Presets kopieren aus</translation>
    </message>
    <message>
        <source>Copy/paste &amp;Samples</source>
        <translation>&amp;Samples kopieren/einfügen</translation>
    </message>
    <message>
        <source>Copy/paste P&amp;resets</source>
        <translation>P&amp;resets kopieren/einfügen</translation>
    </message>
    <message>
        <source>Copy/paste Presets</source>
        <translation>Presets kopieren/einfügen</translation>
    </message>
    <message>
        <source>Copy/paste Samples</source>
        <translation>Samples kopieren/einfügen</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Korrektur</translation>
    </message>
    <message>
        <source>Could not update sample</source>
        <translation>Sample konnte nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>Create a new (new name)</source>
        <translation>Neues anlegen (neuer Name)</translation>
    </message>
    <message>
        <source>Create new Splits (from Samples)</source>
        <translation>Neue Splits anlegen (aus Samples)</translation>
    </message>
    <message>
        <source>Create unique file names</source>
        <translation>Eindeutige Dateinamen erzeugen</translation>
    </message>
    <message>
        <source>Current position:</source>
        <translation>Aktuelle Position:</translation>
    </message>
    <message>
        <source>Custom Features</source>
        <translation>Eigene Funktionen</translation>
    </message>
    <message>
        <source>Custom features are supported by ALL products in the Brivane series. Other programs should be capable of ignoring these features.</source>
        <translation>Eigene Funktionen werden von ALLEN Produkten der Brivane-Reihe unterstützt. Andere Programme sollten sie ignorieren können.</translation>
    </message>
    <message>
        <source>DLS</source>
        <translation>DLS</translation>
    </message>
    <message>
        <source>Decay</source>
        <translation>Decay</translation>
    </message>
    <message>
        <source>Default modulator.</source>
        <translation>Standard-Modulator.</translation>
    </message>
    <message>
        <source>Default modulators</source>
        <translation>Standard-Modulatoren</translation>
    </message>
    <message>
        <source>Define input and output ports</source>
        <translation>Ein- und Ausgänge festlegen</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete modulator</source>
        <translation>Modulator löschen</translation>
    </message>
    <message>
        <source>Delete silence</source>
        <translation>Stille löschen</translation>
    </message>
    <message>
        <source>Delete split</source>
        <translation>Split löschen</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>Erkennen</translation>
    </message>
    <message>
        <source>Distribute over all keys</source>
        <translation>Auf alle Tasten verteilen</translation>
    </message>
    <message>
        <source>Do not move</source>
        <translation>Nicht verschieben</translation>
    </message>
    <message>
        <source>Double-click to edit cell, right-click to see the sample used.</source>
        <translation>Doppelklick bearbeitet die Zelle, Rechtsklick zeigt das verwendete Sample.</translation>
    </message>
    <message>
        <source>Draw with the mouse to define a key range</source>
        <translation>Mit der Maus zeichnen, um einen Tastenbereich festzulegen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Edit Instrument Generators</source>
        <translation>Instrument-Generatoren bearbeiten</translation>
    </message>
    <message>
        <source>Edit modulators</source>
        <translation>Modulatoren bearbeiten</translation>
    </message>
    <message>
        <source>Edit multiple instruments</source>
        <translation>Mehrere Instrumente bearbeiten</translation>
    </message>
    <message>
        <source>Edit name</source>
        <translation>Namen bearbeiten</translation>
    </message>
    <message>
        <source>Edit sample name</source>
        <translation>Sample-Namen bearbeiten</translation>
    </message>
    <message>
        <source>Edit split region</source>
        <translation>Split-Bereich bearbeiten</translation>
    </message>
    <message>
        <source>Edit text</source>
        <translation>Text bearbeiten</translation>
    </message>
    <message>
        <source>Equalizer</source>
        <translation>Equalizer</translation>
    </message>
    <message>
        <source>Erase value</source>
        <translation>Wert löschen</translation>
    </message>
    <message>
        <source>Example envelope for a note that stays in sustain for </source>
        <translation>Beispiel-Hüllkurve für eine Note, die so lange im Sustain bleibt: </translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Exists. </source>
        <translation>Vorhanden. </translation>
    </message>
    <message>
        <source>Exists. Default modulator.</source>
        <translation>Vorhanden. Standard-Modulator.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Export WAV file</source>
        <translation>WAV-Datei exportieren</translation>
    </message>
    <message>
        <source>Export note names</source>
        <translation>Notennamen exportieren</translation>
    </message>
    <message>
        <source>Export the sample as an audio file</source>
        <translation>Das Sample als Audiodatei exportieren</translation>
    </message>
    <message>
        <source>FFT analysis to find root key</source>
        <translation>FFT-Analyse zur Grundtonbestimmung</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>Dateiinfo</translation>
    </message>
    <message>
        <source>File Open and Save dialogs</source>
        <translation>Dialoge zum Öffnen und Speichern</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find and remove duplicate samples</source>
        <translation>Doppelte Samples finden und entfernen</translation>
    </message>
    <message>
        <source>Find link</source>
        <translation>Verknüpfung suchen</translation>
    </message>
    <message>
        <source>Find missing link</source>
        <translation>Fehlende Verknüpfung suchen</translation>
    </message>
    <message>
        <source>Fine Tune</source>
        <translation>Feinstimmung</translation>
    </message>
    <message>
        <source>Fine tune</source>
        <translation>Feinstimmung</translation>
    </message>
    <message>
        <source>Fix Left/Right links for stereo samples</source>
        <translation>Links/Rechts-Verknüpfungen von Stereo-Samples reparieren</translation>
    </message>
    <message>
        <source>Flat</source>
        <translation>Flach</translation>
    </message>
    <message>
        <source>Focus on Keyboard (for PC keys)</source>
        <translation>Fokus auf die Klaviatur (PC-Tasten)</translation>
    </message>
    <message>
        <source>Focus on Treeview</source>
        <translation>Fokus auf die Baumansicht</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequenz</translation>
    </message>
    <message>
        <source>Frequency spectrum</source>
        <translation>Frequenzspektrum</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>Generator</translation>
    </message>
    <message>
        <source>Generator target</source>
        <translation>Ziel (Generator)</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Go back to previous node</source>
        <translation>Zurück zum vorigen Knoten</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>Gehe zu</translation>
    </message>
    <message>
        <source>Go to (or double-click)</source>
        <translation>Gehe zu (oder Doppelklick)</translation>
    </message>
    <message>
        <source>Go to Audio Samples</source>
        <translation>Zu den Audio-Samples</translation>
    </message>
    <message>
        <source>Go to Instruments</source>
        <translation>Zu den Instrumenten</translation>
    </message>
    <message>
        <source>Go to Presets</source>
        <translation>Zu den Presets</translation>
    </message>
    <message>
        <source>Go to linked node</source>
        <translation>Zum verknüpften Knoten</translation>
    </message>
    <message>
        <source>Go to this sample</source>
        <translation>Zu diesem Sample gehen</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Hold</translation>
    </message>
    <message>
        <source>IO Ports</source>
        <translation>E/A-Anschlüsse</translation>
    </message>
    <message>
        <source>Import Definitions file</source>
        <translation>Definitionsdatei importieren</translation>
    </message>
    <message>
        <source>Import WAV file</source>
        <translation>WAV-Datei importieren</translation>
    </message>
    <message>
        <source>Import an audio file to replace this one</source>
        <translation>Eine Audiodatei importieren, die dieses ersetzt</translation>
    </message>
    <message>
        <source>In the loop region (clear it)</source>
        <translation>Im Schleifenbereich (leeren)</translation>
    </message>
    <message>
        <source>Instructions: Define the region by drawing with the mouse in the keyboard above. Use the RIGHT button to assign a root key.Press the "Distribute over all keys" button to assign all samples equally spaced to the range defined by "From" and "To".Leave "To" less than or equal to "From" to make the step equal to 1 key.</source>
        <translation>Anleitung: Den Bereich mit der Maus auf der Klaviatur oben zeichnen. Mit der RECHTEN Taste einen Grundton zuweisen.Mit "Auf alle Tasten verteilen" werden alle Samples gleichmäßig auf den Bereich von "Von" bis "Bis" verteilt."Bis" kleiner oder gleich "Von" lassen, damit der Schritt 1 Taste beträgt.</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Instruments</source>
        <translation>Instrumente</translation>
    </message>
    <message>
        <source>Invalid characters in a file name:</source>
        <translation>Ungültige Zeichen in einem Dateinamen:</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>Keep notes playing</source>
        <translation>Noten weiterklingen lassen</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Key range</source>
        <translation>Tastenbereich</translation>
    </message>
    <message>
        <source>Key to D.</source>
        <translation>Taste auf D.</translation>
    </message>
    <message>
        <source>Key to H.</source>
        <translation>Taste auf H.</translation>
    </message>
    <message>
        <source>Keyboard layout</source>
        <translation>Klaviaturbelegung</translation>
    </message>
    <message>
        <source>Keys and Velocity</source>
        <translation>Tasten und Velocity</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Latency:</source>
        <translation>Latenz:</translation>
    </message>
    <message>
        <source>Length (samples)</source>
        <translation>Länge (Samples)</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Länge:</translation>
    </message>
    <message>
        <source>Let Zelto find a suitable range</source>
        <translation>Zelto einen passenden Bereich finden lassen</translation>
    </message>
    <message>
        <source>Linear curves:</source>
        <translation>Lineare Kurven:</translation>
    </message>
    <message>
        <source>Linear: Negative Bipolar</source>
        <translation>Linear: Negativ bipolar</translation>
    </message>
    <message>
        <source>Linear: Negative Unipolar</source>
        <translation>Linear: Negativ unipolar</translation>
    </message>
    <message>
        <source>Linear: Positive Bipolar</source>
        <translation>Linear: Positiv bipolar</translation>
    </message>
    <message>
        <source>Linear: Positive Unipolar</source>
        <translation>Linear: Positiv unipolar</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verknüpfung</translation>
    </message>
    <message>
        <source>Link node</source>
        <translation>Verknüpfter Knoten</translation>
    </message>
    <message>
        <source>List is empty</source>
        <translation>Die Liste ist leer</translation>
    </message>
    <message>
        <source>Locate &gt;</source>
        <translation>Suchen &gt;</translation>
    </message>
    <message>
        <source>Log Y-scale</source>
        <translation>Logarithmische Y-Skala</translation>
    </message>
    <message>
        <source>Loop S-E</source>
        <translation>Schleife A-E</translation>
    </message>
    <message>
        <source>Loop end</source>
        <translation>Schleifenende</translation>
    </message>
    <message>
        <source>Loop off</source>
        <translation>Loop aus</translation>
    </message>
    <message>
        <source>Loop on</source>
        <translation>Loop an</translation>
    </message>
    <message>
        <source>Loop overlay</source>
        <translation>Schleife überlagern</translation>
    </message>
    <message>
        <source>Loop points</source>
        <translation>Schleifenpunkte</translation>
    </message>
    <message>
        <source>Loop start</source>
        <translation>Schleifenanfang</translation>
    </message>
    <message>
        <source>Loop undef (see Global)</source>
        <translation>Loop undefiniert (siehe Global)</translation>
    </message>
    <message>
        <source>Loop?</source>
        <translation>Schleife?</translation>
    </message>
    <message>
        <source>Looped</source>
        <translation>Geschleift</translation>
    </message>
    <message>
        <source>Low Pass Filter</source>
        <translation>Tiefpassfilter</translation>
    </message>
    <message>
        <source>MIDI file:</source>
        <translation>MIDI-Datei:</translation>
    </message>
    <message>
        <source>Main curve type</source>
        <translation>Haupt-Kurventyp</translation>
    </message>
    <message>
        <source>Main output volume</source>
        <translation>Hauptausgangslautstärke</translation>
    </message>
    <message>
        <source>Make all samples have the same rate</source>
        <translation>Allen Samples dieselbe Rate geben</translation>
    </message>
    <message>
        <source>Manage Snapshot files</source>
        <translation>Snapshot-Dateien verwalten</translation>
    </message>
    <message>
        <source>Maximum value (no clipping)</source>
        <translation>Höchstwert (ohne Übersteuerung)</translation>
    </message>
    <message>
        <source>Mean value (with clipping)</source>
        <translation>Mittelwert (mit Übersteuerung)</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Middle C is C3</source>
        <translation>Das mittlere C ist C3</translation>
    </message>
    <message>
        <source>Middle C is C3 (range C-2 to C8)</source>
        <translation>Das mittlere C ist C3 (C-2 bis C8)</translation>
    </message>
    <message>
        <source>Middle C is C5</source>
        <translation>Das mittlere C ist C5</translation>
    </message>
    <message>
        <source>Middle C is C5 (range C0 to C10)</source>
        <translation>Das mittlere C ist C5 (C0 bis C10)</translation>
    </message>
    <message>
        <source>Midi Program</source>
        <translation>MIDI-Programm</translation>
    </message>
    <message>
        <source>Mod Envelope</source>
        <translation>Modulations-Hüllkurve</translation>
    </message>
    <message>
        <source>Mod LFO</source>
        <translation>Modulations-LFO</translation>
    </message>
    <message>
        <source>Modulator curve types (Response vs Controller value)</source>
        <translation>Kurventypen des Modulators (Antwort über Controllerwert)</translation>
    </message>
    <message>
        <source>Modulators</source>
        <translation>Modulatoren</translation>
    </message>
    <message>
        <source>More functions ...</source>
        <translation>Weitere Funktionen ...</translation>
    </message>
    <message>
        <source>Move split</source>
        <translation>Split verschieben</translation>
    </message>
    <message>
        <source>Move to new silent region</source>
        <translation>In den neuen stillen Bereich verschieben</translation>
    </message>
    <message>
        <source>Move towards end</source>
        <translation>Zum Ende hin verschieben</translation>
    </message>
    <message>
        <source>Move values to the global split</source>
        <translation>Werte in den globalen Split verschieben</translation>
    </message>
    <message>
        <source>Move your mouse</source>
        <translation>Bewegen Sie die Maus</translation>
    </message>
    <message>
        <source>Multi edit</source>
        <translation>Mehrfach bearbeiten</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>KEINE</translation>
    </message>
    <message>
        <source>NOTE: Default modulators are NEVER stored in a SoundFont by default. The synthesizer engine is responsible for creating and implementing them during playback. Thus, you cannot DELETE a default modulator, you can only NULLIFY it by creating an instance of it with the Amount set to zero.</source>
        <translation>HINWEIS: Standard-Modulatoren werden NIE in einem SoundFont gespeichert. Die Synthesizer-Engine erzeugt und verwendet sie bei der Wiedergabe. Deshalb kann man einen Standard-Modulator nicht LÖSCHEN, sondern nur AUFHEBEN, indem man eine Instanz mit dem Betrag null anlegt.</translation>
    </message>
    <message>
        <source>NOTE: NON-REAL-TIME targets may not be supported  by your  synth</source>
        <translation>HINWEIS: NICHT-ECHTZEIT-Ziele werden von Ihrem Synth eventuell nicht unterstützt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ne&amp;w Instrument</source>
        <translation>Neues Inst&amp;rument</translation>
    </message>
    <message>
        <source>Negative Bipolar</source>
        <translation>Negativ bipolar</translation>
    </message>
    <message>
        <source>Negative Unipolar</source>
        <translation>Negativ unipolar</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>New &amp;Layers</source>
        <translation>Neue &amp;Layer</translation>
    </message>
    <message>
        <source>New Instrument</source>
        <translation>Neues Instrument</translation>
    </message>
    <message>
        <source>New Instrument Splits</source>
        <translation>Neue Instrument-Splits</translation>
    </message>
    <message>
        <source>New Layers</source>
        <translation>Neue Layer</translation>
    </message>
    <message>
        <source>New Prese&amp;t</source>
        <translation>Neues Prese&amp;t</translation>
    </message>
    <message>
        <source>New Preset</source>
        <translation>Neues Preset</translation>
    </message>
    <message>
        <source>New Preset Layers</source>
        <translation>Neue Preset-Layer</translation>
    </message>
    <message>
        <source>New S&amp;plits</source>
        <translation>Neue S&amp;plits</translation>
    </message>
    <message>
        <source>New Splits</source>
        <translation>Neue Splits</translation>
    </message>
    <message>
        <source>New file</source>
        <translation>Neue Datei</translation>
    </message>
    <message>
        <source>New file name</source>
        <translation>Neuer Dateiname</translation>
    </message>
    <message>
        <source>New file name for SoundFont</source>
        <translation>Neuer Dateiname für die SoundFont</translation>
    </message>
    <message>
        <source>New root</source>
        <translation>Neuer Grundton</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Neuer Wert</translation>
    </message>
    <message>
        <source>Newer Snapshot files exist for this SoundFont! Read one now?</source>
        <translation>Für diesen SoundFont gibt es neuere Snapshot-Dateien! Jetzt eine lesen?</translation>
    </message>
    <message>
        <source>Next -&gt;</source>
        <translation>Weiter -&gt;</translation>
    </message>
    <message>
        <source>Next preset</source>
        <translation>Nächstes Preset</translation>
    </message>
    <message>
        <source>Next sample</source>
        <translation>Nächstes Sample</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>No sample data found for split</source>
        <translation>Keine Sample-Daten für den Split gefunden</translation>
    </message>
    <message>
        <source>No sample data found for split!</source>
        <translation>Keine Sample-Daten für den Split gefunden!</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Normal (safe and quick)</source>
        <translation>Normal (sicher und schnell)</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>Normalisieren</translation>
    </message>
    <message>
        <source>Not Defined</source>
        <translation>Nicht definiert</translation>
    </message>
    <message>
        <source>Not in list.</source>
        <translation>Nicht in der Liste.</translation>
    </message>
    <message>
        <source>Not in list.Default modulator.</source>
        <translation>Nicht in der Liste.Standard-Modulator.</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Nicht verwendet</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Octave 1</source>
        <translation>Oktave 1</translation>
    </message>
    <message>
        <source>Octave 2</source>
        <translation>Oktave 2</translation>
    </message>
    <message>
        <source>Octave 3</source>
        <translation>Oktave 3</translation>
    </message>
    <message>
        <source>Octave 4</source>
        <translation>Oktave 4</translation>
    </message>
    <message>
        <source>Octave 5</source>
        <translation>Oktave 5</translation>
    </message>
    <message>
        <source>Octave 6</source>
        <translation>Oktave 6</translation>
    </message>
    <message>
        <source>Octave 7</source>
        <translation>Oktave 7</translation>
    </message>
    <message>
        <source>Octave 8</source>
        <translation>Oktave 8</translation>
    </message>
    <message>
        <source>Octave 9</source>
        <translation>Oktave 9</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Alter Wert</translation>
    </message>
    <message>
        <source>On Exit: always ask to save workspace if it has changed</source>
        <translation>Beim Beenden: immer fragen, ob der geänderte Arbeitsbereich gespeichert werden soll</translation>
    </message>
    <message>
        <source>Only</source>
        <translation>Nur</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Open MIDI file</source>
        <translation>MIDI-Datei öffnen</translation>
    </message>
    <message>
        <source>Open a Snapshot file</source>
        <translation>Eine Snapshot-Datei öffnen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Orig. Root Sort</source>
        <translation>Nach Orig.-Grundton</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>PAN</source>
        <translation>PAN</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Pitch Shifting method</source>
        <translation>Verfahren der Tonhöhenänderung</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>Play MIDI</source>
        <translation>MIDI abspielen</translation>
    </message>
    <message>
        <source>Play all layers</source>
        <translation>Alle Layer spielen</translation>
    </message>
    <message>
        <source>Play all splits</source>
        <translation>Alle Splits spielen</translation>
    </message>
    <message>
        <source>Play as stereo</source>
        <translation>Stereo spielen</translation>
    </message>
    <message>
        <source>Play calibration sine</source>
        <translation>Kalibrier-Sinus spielen</translation>
    </message>
    <message>
        <source>Play keyboard using this chord:</source>
        <translation>Klaviatur mit diesem Akkord spielen:</translation>
    </message>
    <message>
        <source>Play on virtual keyboard with mouse or PC keys</source>
        <translation>Virtuelle Klaviatur mit Maus oder PC-Tasten spielen</translation>
    </message>
    <message>
        <source>Play to File</source>
        <translation>In Datei spielen</translation>
    </message>
    <message>
        <source>Play to Speakers</source>
        <translation>Über Lautsprecher</translation>
    </message>
    <message>
        <source>Play using global layer</source>
        <translation>Mit dem globalen Layer spielen</translation>
    </message>
    <message>
        <source>Play using global split</source>
        <translation>Mit dem globalen Split spielen</translation>
    </message>
    <message>
        <source>Positive Bipolar</source>
        <translation>Positiv bipolar</translation>
    </message>
    <message>
        <source>Positive Unipolar</source>
        <translation>Positiv unipolar</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Press Enter to accept, ESC to cancel</source>
        <translation>Eingabe zum Übernehmen, Esc zum Abbrechen</translation>
    </message>
    <message>
        <source>Prev node</source>
        <translation>Vorh. Knoten</translation>
    </message>
    <message>
        <source>Previous preset</source>
        <translation>Vorheriges Preset</translation>
    </message>
    <message>
        <source>Previous sample</source>
        <translation>Vorheriges Sample</translation>
    </message>
    <message>
        <source>Pu&amp;rge unused items</source>
        <translation>&amp;Unbenutztes entfernen</translation>
    </message>
    <message>
        <source>PulseAudio devices</source>
        <translation>PulseAudio-Geräte</translation>
    </message>
    <message>
        <source>PulseAudio volume</source>
        <translation>PulseAudio-Lautstärke</translation>
    </message>
    <message>
        <source>Purge Instrument Generators</source>
        <translation>Instrument-Generatoren bereinigen</translation>
    </message>
    <message>
        <source>Purge unused items</source>
        <translation>Unbenutztes entfernen</translation>
    </message>
    <message>
        <source>Rate (Hz)</source>
        <translation>Rate (Hz)</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Reassign</source>
        <translation>Neu zuordnen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove all values for selected parameter</source>
        <translation>Alle Werte des gewählten Parameters entfernen</translation>
    </message>
    <message>
        <source>Remove default values</source>
        <translation>Standardwerte entfernen</translation>
    </message>
    <message>
        <source>Remove link</source>
        <translation>Verknüpfung entfernen</translation>
    </message>
    <message>
        <source>Remove loop</source>
        <translation>Schleife entfernen</translation>
    </message>
    <message>
        <source>Remove or change link</source>
        <translation>Verknüpfung entfernen oder ändern</translation>
    </message>
    <message>
        <source>Remove redundant/unused generators from all splits</source>
        <translation>Überflüssige/unbenutzte Generatoren aus allen Splits entfernen</translation>
    </message>
    <message>
        <source>Remove unused items (Samples and Instruments)</source>
        <translation>Unbenutzte Elemente entfernen (Samples und Instrumente)</translation>
    </message>
    <message>
        <source>Replace samples</source>
        <translation>Samples ersetzen</translation>
    </message>
    <message>
        <source>Replace samples for Instrument Splits</source>
        <translation>Samples der Instrument-Splits ersetzen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Resonance</source>
        <translation>Resonanz</translation>
    </message>
    <message>
        <source>Root Key</source>
        <translation>Grundton</translation>
    </message>
    <message>
        <source>Root key</source>
        <translation>Grundton</translation>
    </message>
    <message>
        <source>S&amp;etup</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Sample parameters</source>
        <translation>Sample-Parameter</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Sample's own root key</source>
        <translation>Eigener Grundton des Samples</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save  stereo pair</source>
        <translation>Stereopaar speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save &amp;Presets as files</source>
        <translation>&amp;Presets als Dateien speichern</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Save QuikPacked</source>
        <translation>QuikPacked speichern</translation>
    </message>
    <message>
        <source>Save a Snapshot</source>
        <translation>Einen Snapshot speichern</translation>
    </message>
    <message>
        <source>Save as Definitions file</source>
        <translation>Als Definitionsdatei speichern</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Save changes to current modulator?</source>
        <translation>Änderungen am aktuellen Modulator speichern?</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>Änderungen speichern?</translation>
    </message>
    <message>
        <source>Save list of Presets (as text)</source>
        <translation>Liste der Presets speichern (als Text)</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>Secondary MIDI controller </source>
        <translation>Sekundärer MIDI-Controller </translation>
    </message>
    <message>
        <source>Secondary curve type</source>
        <translation>Sekundärer Kurventyp</translation>
    </message>
    <message>
        <source>Sel</source>
        <translation>Ausw</translation>
    </message>
    <message>
        <source>Select Audio output port:</source>
        <translation>Audioausgang wählen:</translation>
    </message>
    <message>
        <source>Select Default SoundFont</source>
        <translation>Standard-SoundFont wählen</translation>
    </message>
    <message>
        <source>Select Instrument</source>
        <translation>Instrument wählen</translation>
    </message>
    <message>
        <source>Select MIDI input port for keyboard</source>
        <translation>MIDI-Eingang für die Klaviatur wählen</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Select all with old value</source>
        <translation>Alle mit altem Wert wählen</translation>
    </message>
    <message>
        <source>Select audio sample to assign</source>
        <translation>Zuzuweisendes Audio-Sample wählen</translation>
    </message>
    <message>
        <source>Select audio sample to link to</source>
        <translation>Zu verknüpfendes Audio-Sample wählen</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Keine wählen</translation>
    </message>
    <message>
        <source>Select preset:</source>
        <translation>Preset wählen:</translation>
    </message>
    <message>
        <source>Select split from keyboard (note and velocity)</source>
        <translation>Split über die Klaviatur wählen (Note und Anschlag)</translation>
    </message>
    <message>
        <source>Set CC vlaue</source>
        <translation>CC-Wert setzen</translation>
    </message>
    <message>
        <source>Set root and correction to calculated  values</source>
        <translation>Grundton und Korrektur auf berechnete Werte setzen</translation>
    </message>
    <message>
        <source>Set root key to key range</source>
        <translation>Grundton aus dem Tastenbereich setzen</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Show Duplicate Samples</source>
        <translation>Doppelte Samples zeigen</translation>
    </message>
    <message>
        <source>Show SoundFonts side by side</source>
        <translation>SoundFonts nebeneinander zeigen</translation>
    </message>
    <message>
        <source>Show default modulators</source>
        <translation>Standard-Modulatoren anzeigen</translation>
    </message>
    <message>
        <source>Show default values</source>
        <translation>Standardwerte zeigen</translation>
    </message>
    <message>
        <source>Show hint</source>
        <translation>Hinweis anzeigen</translation>
    </message>
    <message>
        <source>Show hints</source>
        <translation>Hinweise anzeigen</translation>
    </message>
    <message>
        <source>Show only unused</source>
        <translation>Nur unbenutzte zeigen</translation>
    </message>
    <message>
        <source>Show wave data</source>
        <translation>Wellenform zeigen</translation>
    </message>
    <message>
        <source>Single key</source>
        <translation>Einzelne Taste</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Skip the Preset</source>
        <translation>Preset überspringen</translation>
    </message>
    <message>
        <source>Smooth loop</source>
        <translation>Weiche Schleife</translation>
    </message>
    <message>
        <source>Sn&amp;apshot</source>
        <translation>Sn&amp;apshot</translation>
    </message>
    <message>
        <source>Sort the samples in order of increasing original root key</source>
        <translation>Samples nach aufsteigendem Original-Grundton sortieren</translation>
    </message>
    <message>
        <source>SoundFont</source>
        <translation>SoundFont</translation>
    </message>
    <message>
        <source>SoundFont Preset</source>
        <translation>SoundFont-Preset</translation>
    </message>
    <message>
        <source>SoundFont file information</source>
        <translation>Informationen zur SoundFont-Datei</translation>
    </message>
    <message>
        <source>Source primary MIDI controller</source>
        <translation>Primärer MIDI-Controller</translation>
    </message>
    <message>
        <source>Split override</source>
        <translation>Split-Überschreibung</translation>
    </message>
    <message>
        <source>Split parameters</source>
        <translation>Split-Parameter</translation>
    </message>
    <message>
        <source>Split's overriding root key</source>
        <translation>Überschreibender Grundton des Splits</translation>
    </message>
    <message>
        <source>Start Offset</source>
        <translation>Startversatz</translation>
    </message>
    <message>
        <source>Start offset</source>
        <translation>Start-Versatz</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop Offset</source>
        <translation>Endversatz</translation>
    </message>
    <message>
        <source>Stop offset</source>
        <translation>End-Versatz</translation>
    </message>
    <message>
        <source>Suggest a key range</source>
        <translation>Tastenbereich vorschlagen</translation>
    </message>
    <message>
        <source>Suggest a range</source>
        <translation>Bereich vorschlagen</translation>
    </message>
    <message>
        <source>Sustain level</source>
        <translation>Sustain-Pegel</translation>
    </message>
    <message>
        <source>Switch curves:</source>
        <translation>Schalterkurven:</translation>
    </message>
    <message>
        <source>Switch: Negative Bipolar</source>
        <translation>Schalter: Negativ bipolar</translation>
    </message>
    <message>
        <source>Switch: Negative Unipolar</source>
        <translation>Schalter: Negativ unipolar</translation>
    </message>
    <message>
        <source>Switch: Positive Bipolar</source>
        <translation>Schalter: Positiv bipolar</translation>
    </message>
    <message>
        <source>Switch: Positive Unipolar</source>
        <translation>Schalter: Positiv unipolar</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Gekoppelt</translation>
    </message>
    <message>
        <source>Synth Engine</source>
        <translation>Klangerzeugung</translation>
    </message>
    <message>
        <source>System Default devices</source>
        <translation>Systemgeräte</translation>
    </message>
    <message>
        <source>TRK</source>
        <translation>SPR</translation>
    </message>
    <message>
        <source>The number of samples is too large for the range.</source>
        <translation>Die Anzahl der Samples ist zu groß für den Bereich.</translation>
    </message>
    <message>
        <source>These can not be directly changed here</source>
        <translation>Diese lassen sich hier nicht direkt ändern</translation>
    </message>
    <message>
        <source>This modulator is badly designed in Brivane specification Version 2.01!
The use of velocity as a secondary switch is not recommended and not used in Brivane.

The recommendeation is that you NULLIFY the default and create your own without any secondary controller!

In Brivane specification Version 2.04 this has been removed. (Press [Ignore] to hide this message for the rest of the session.)</source>
        <translation>Dieser Modulator ist in der Brivane-Spezifikation Version 2.01 schlecht entworfen!
Die Velocity als sekundärer Schalter wird nicht empfohlen und in Brivane nicht verwendet.

Empfohlen wird, den Standard AUFZUHEBEN und einen eigenen ohne sekundären Controller anzulegen!

In der Brivane-Spezifikation Version 2.04 wurde er entfernt. (Mit [Ignorieren] wird diese Meldung für den Rest der Sitzung ausgeblendet.)</translation>
    </message>
    <message>
        <source>Time / s </source>
        <translation>Zeit / s </translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>To linked stereo sample also</source>
        <translation>Auch für das verknüpfte Stereo-Sample</translation>
    </message>
    <message>
        <source>To use PC keyboard keys for playing</source>
        <translation>Zum Spielen mit den PC-Tasten</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Trim linked stereo sample also</source>
        <translation>Verknüpftes Stereo-Sample auch kürzen</translation>
    </message>
    <message>
        <source>Trim to loop</source>
        <translation>Auf Schleife kürzen</translation>
    </message>
    <message>
        <source>Tune</source>
        <translation>Stimmung</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo (before SoundFont update only!)</source>
        <translation>Rückgängig (nur vor dem SoundFont-Update!)</translation>
    </message>
    <message>
        <source>Unselect all</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Update Sample wave data with changes</source>
        <translation>Sample-Wellendaten mit den Änderungen aktualisieren</translation>
    </message>
    <message>
        <source>Update SoundFont with changes</source>
        <translation>SoundFont mit den Änderungen aktualisieren</translation>
    </message>
    <message>
        <source>Update modulator with changes</source>
        <translation>Modulator mit den Änderungen aktualisieren</translation>
    </message>
    <message>
        <source>Use JACK</source>
        <translation>JACK verwenden</translation>
    </message>
    <message>
        <source>Use PulseAudio</source>
        <translation>PulseAudio verwenden</translation>
    </message>
    <message>
        <source>Use Samples or Splits?</source>
        <translation>Samples oder Splits verwenden?</translation>
    </message>
    <message>
        <source>Use System Default</source>
        <translation>Systemstandard verwenden</translation>
    </message>
    <message>
        <source>Use current SoundFont in all tracks</source>
        <translation>Aktuelle SoundFont in allen Spuren verwenden</translation>
    </message>
    <message>
        <source>Use existing Instrument</source>
        <translation>Vorhandenes Instrument verwenden</translation>
    </message>
    <message>
        <source>Use existing Splits</source>
        <translation>Vorhandene Splits verwenden</translation>
    </message>
    <message>
        <source>Use first free Bank</source>
        <translation>Erste freie Bank verwenden</translation>
    </message>
    <message>
        <source>Use instruments in</source>
        <translation>Instrumente verwenden aus</translation>
    </message>
    <message>
        <source>Use mouse wheel to set velocity</source>
        <translation>Mausrad bestimmt die Anschlagstärke</translation>
    </message>
    <message>
        <source>Use next free Preset</source>
        <translation>Nächstes freies Preset verwenden</translation>
    </message>
    <message>
        <source>Use standard dialogs</source>
        <translation>Standarddialoge verwenden</translation>
    </message>
    <message>
        <source>Use vertical position to set velocity</source>
        <translation>Senkrechte Position bestimmt die Anschlagstärke</translation>
    </message>
    <message>
        <source>Used by:</source>
        <translation>Verwendet von:</translation>
    </message>
    <message>
        <source>VOL</source>
        <translation>LAUT</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Wert:</translation>
    </message>
    <message>
        <source>Vel. to Modulation Env. Attack (2^AV/s)</source>
        <translation>Vel. auf Attack Mod.-Hüllk. (2^AV/s)</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Velocity</translation>
    </message>
    <message>
        <source>Velocity range</source>
        <translation>Velocity-Bereich</translation>
    </message>
    <message>
        <source>Velocity to Volume Env. Attack (2^AV/s)</source>
        <translation>Velocity auf Attack Lautst.-Hüllk. (2^AV/s)</translation>
    </message>
    <message>
        <source>Vib LFO</source>
        <translation>Vibrato-LFO</translation>
    </message>
    <message>
        <source>Vib LFO to Volume</source>
        <translation>Vibrato-LFO auf Lautstärke</translation>
    </message>
    <message>
        <source>Vol Envelope</source>
        <translation>Lautstärke-Hüllkurve</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Volume
offset</source>
        <translation>Lautstärke-
versatz</translation>
    </message>
    <message>
        <source>Wave data</source>
        <translation>Wellendaten</translation>
    </message>
    <message>
        <source>Wave data Loop overrides</source>
        <translation>Loop-Daten überschreiben</translation>
    </message>
    <message>
        <source>Wave data overrides</source>
        <translation>Wellendaten überschreiben</translation>
    </message>
    <message>
        <source>When Bank:Preset already exists....</source>
        <translation>Wenn Bank:Preset schon existiert....</translation>
    </message>
    <message>
        <source>When Instrument already exists....</source>
        <translation>Wenn das Instrument schon existiert....</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Wo</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>You have changed the root key but not yet saved it. Save now?</source>
        <translation>Der Grundton wurde geändert, aber noch nicht gespeichert. Jetzt speichern?</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
</context>
</TS>
