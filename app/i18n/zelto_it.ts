<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>Zelto</name>
    <message>
        <source>     Exit     </source>
        <translation>     Esci     </translation>
    </message>
    <message>
        <source>    Basic    </source>
        <translation>    Base    </translation>
    </message>
    <message>
        <source>  Envelopes </source>
        <translation>  Inviluppi </translation>
    </message>
    <message>
        <source>"Concave" curves:</source>
        <translation>Curve "concave":</translation>
    </message>
    <message>
        <source>"Convex" curves:</source>
        <translation>Curve "convesse":</translation>
    </message>
    <message>
        <source>%d samples to distribute. The range in "Key range" will be used for distributing the samples. Please at first make sure the correct range is defined!</source>
        <translation>%d campioni da distribuire. Per distribuirli verrà usata l'estensione in "Estensione tasti". Assicurati prima che l'estensione sia corretta!</translation>
    </message>
    <message>
        <source>&amp;Add Samples...</source>
        <translation>&amp;Aggiungi campioni...</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>&amp;Close file</source>
        <translation>&amp;Chiudi file</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copia</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuovo</translation>
    </message>
    <message>
        <source>&amp;New file</source>
        <translation>&amp;Nuovo file</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Open File</source>
        <translation>&amp;Apri file</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Apri...</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>I&amp;ncolla</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ripeti</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>Imposta&amp;zioni</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizza</translation>
    </message>
    <message>
        <source>+15dB</source>
        <translation>+15dB</translation>
    </message>
    <message>
        <source>-- Equalizer --</source>
        <translation>-- Equalizzatore --</translation>
    </message>
    <message>
        <source>-- Tools --</source>
        <translation>-- Strumenti --</translation>
    </message>
    <message>
        <source>-- Used by Instruments --</source>
        <translation>-- Usato dagli strumenti --</translation>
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
        <translation>-&gt; Freq. filtro</translation>
    </message>
    <message>
        <source>-&gt; Pitch</source>
        <translation>-&gt; Altezza</translation>
    </message>
    <message>
        <source>-&gt; Volume</source>
        <translation>-&gt; Volume</translation>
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
        <translation>1&amp;&amp;2 affiancati</translation>
    </message>
    <message>
        <source>1&amp;2 Side by Side</source>
        <translation>1&amp;2 affiancati</translation>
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
        <translation>&lt;- Prec</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Add Copy</source>
        <translation>Aggiungi copia</translation>
    </message>
    <message>
        <source>Add NULL Copy</source>
        <translation>Aggiungi copia NULLA</translation>
    </message>
    <message>
        <source>Add Samples</source>
        <translation>Aggiungi campioni</translation>
    </message>
    <message>
        <source>Add a new modulator</source>
        <translation>Aggiungi un nuovo modulatore</translation>
    </message>
    <message>
        <source>Add comment to file name</source>
        <translation>Aggiungi commento al nome del file</translation>
    </message>
    <message>
        <source>Add new</source>
        <translation>Aggiungi nuovo</translation>
    </message>
    <message>
        <source>Add silence</source>
        <translation>Aggiungi silenzio</translation>
    </message>
    <message>
        <source>All Snapshot files this file:</source>
        <translation>Tutti i file istantanea di questo file:</translation>
    </message>
    <message>
        <source>Alpha sort &amp;Audio and Instruments</source>
        <translation>Ordina &amp;audio e strumenti</translation>
    </message>
    <message>
        <source>Alpha sort &amp;Presets</source>
        <translation>Ordina &amp;preset</translation>
    </message>
    <message>
        <source>Always load last configuration</source>
        <translation>Carica sempre l'ultima configurazione</translation>
    </message>
    <message>
        <source>Always play sample to end</source>
        <translation>Suona sempre il campione fino alla fine</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantità</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Apply change</source>
        <translation>Applica modifica</translation>
    </message>
    <message>
        <source>Apply change
... or leave until you save the file</source>
        <translation>Applica la modifica
... oppure lasciala fino al salvataggio del file</translation>
    </message>
    <message>
        <source>Apply equalizer to the stereo linked sample also</source>
        <translation>Applica l'equalizzatore anche al campione stereo collegato</translation>
    </message>
    <message>
        <source>Apply to all samples</source>
        <translation>Applica a tutti i campioni</translation>
    </message>
    <message>
        <source>Apply to all samples for this instrument</source>
        <translation>Applica a tutti i campioni di questo strumento</translation>
    </message>
    <message>
        <source>Apply to the linked stereo sample also</source>
        <translation>Applica anche al campione stereo collegato</translation>
    </message>
    <message>
        <source>Arrange Instrument splits</source>
        <translation>Disponi gli split dello strumento</translation>
    </message>
    <message>
        <source>Ask what to do</source>
        <translation>Chiedi cosa fare</translation>
    </message>
    <message>
        <source>Assign to keyboard regions</source>
        <translation>Assegna a zone della tastiera</translation>
    </message>
    <message>
        <source>At the beginning</source>
        <translation>All'inizio</translation>
    </message>
    <message>
        <source>At the end</source>
        <translation>Alla fine</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Attacco</translation>
    </message>
    <message>
        <source>Attenuation</source>
        <translation>Attenuazione</translation>
    </message>
    <message>
        <source>Attenuation and pan</source>
        <translation>Attenuazione e pan</translation>
    </message>
    <message>
        <source>Audio Sample</source>
        <translation>Campione audio</translation>
    </message>
    <message>
        <source>Audio Samples</source>
        <translation>Campioni audio</translation>
    </message>
    <message>
        <source>Auto-name Instruments</source>
        <translation>Nomi automatici agli strumenti</translation>
    </message>
    <message>
        <source>Auto-name Presets</source>
        <translation>Nomi automatici ai preset</translation>
    </message>
    <message>
        <source>Auto-name audio Samples</source>
        <translation>Nomi automatici ai campioni</translation>
    </message>
    <message>
        <source>Automatically open port for input when Zelto is active</source>
        <translation>Apri automaticamente la porta di ingresso quando Zelto è attivo</translation>
    </message>
    <message>
        <source>Autosort</source>
        <translation>Ordina</translation>
    </message>
    <message>
        <source>Autosort Instrument Splits</source>
        <translation>Ordina gli split dello strumento</translation>
    </message>
    <message>
        <source>Autosort splits</source>
        <translation>Ordina gli split</translation>
    </message>
    <message>
        <source>Available samples</source>
        <translation>Campioni disponibili</translation>
    </message>
    <message>
        <source>BNK</source>
        <translation>BNC</translation>
    </message>
    <message>
        <source>Bad stereo link! Choose a new one:</source>
        <translation>Collegamento stereo errato! Scegline uno nuovo:</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Bank  :  Preset   Name</source>
        <translation>Banco  :  Preset   Nome</translation>
    </message>
    <message>
        <source>Based on Root key</source>
        <translation>In base alla nota base</translation>
    </message>
    <message>
        <source>Better (anti-aliasing, slower)</source>
        <translation>Migliore (anti-aliasing, più lento)</translation>
    </message>
    <message>
        <source>CHN</source>
        <translation>CAN</translation>
    </message>
    <message>
        <source>CLick to choose curve type</source>
        <translation>Clic per scegliere il tipo di curva</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Change Bank for all Presets</source>
        <translation>Cambia banco a tutti i preset</translation>
    </message>
    <message>
        <source>Change Global value for multiple instruments</source>
        <translation>Cambia il valore globale di più strumenti</translation>
    </message>
    <message>
        <source>Change Global value for multiple presets</source>
        <translation>Cambia il valore globale di più preset</translation>
    </message>
    <message>
        <source>Change Instrument for Layer</source>
        <translation>Cambia strumento del layer</translation>
    </message>
    <message>
        <source>Change all samples</source>
        <translation>Cambia tutti i campioni</translation>
    </message>
    <message>
        <source>Change parameter for all Instruments</source>
        <translation>Cambia parametro a tutti gli strumenti</translation>
    </message>
    <message>
        <source>Change pitch</source>
        <translation>Cambia intonazione</translation>
    </message>
    <message>
        <source>Change the volume (attenuation) of all layers within a Preset by this amount.</source>
        <translation>Cambia di questa quantità il volume (attenuazione) di tutti i layer del preset.</translation>
    </message>
    <message>
        <source>Change this sample only</source>
        <translation>Cambia solo questo campione</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>Seleziona tutti</translation>
    </message>
    <message>
        <source>Check and fix L-R links</source>
        <translation>Controlla e ripara i collegamenti L-R</translation>
    </message>
    <message>
        <source>Check none</source>
        <translation>Nessuno</translation>
    </message>
    <message>
        <source>Check range</source>
        <translation>Seleziona intervallo</translation>
    </message>
    <message>
        <source>Check to play with Global parameters on the Keyboard</source>
        <translation>Spunta per suonare con i parametri globali sulla tastiera</translation>
    </message>
    <message>
        <source>Click to choose curve type</source>
        <translation>Clic per scegliere il tipo di curva</translation>
    </message>
    <message>
        <source>Clicking on an Instrument or Preset displays the data table and not a zone layout </source>
        <translation>Un clic su uno strumento o preset mostra la tabella dei dati e non la disposizione delle zone </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Close Sf2</source>
        <translation>Chiudi Sf2</translation>
    </message>
    <message>
        <source>Close file</source>
        <translation>Chiudi file</translation>
    </message>
    <message>
        <source>Coarse Tune</source>
        <translation>Intonazione grossa</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compressione</translation>
    </message>
    <message>
        <source>Concave: Negative Bipolar</source>
        <translation>Concava: Negativa bipolare</translation>
    </message>
    <message>
        <source>Concave: Negative Unipolar</source>
        <translation>Concava: Negativa unipolare</translation>
    </message>
    <message>
        <source>Concave: Positive Bipolar</source>
        <translation>Concava: Positiva bipolare</translation>
    </message>
    <message>
        <source>Concave: Positive Unipolar</source>
        <translation>Concava: Positiva unipolare</translation>
    </message>
    <message>
        <source>Continue after release</source>
        <translation>Continua dopo il rilascio</translation>
    </message>
    <message>
        <source>Convert all samples to 44100 Hz</source>
        <translation>Converti tutti i campioni a 44100 Hz</translation>
    </message>
    <message>
        <source>Convex: Negative Bipolar</source>
        <translation>Convessa: Negativa bipolare</translation>
    </message>
    <message>
        <source>Convex: Negative Unipolar</source>
        <translation>Convessa: Negativa unipolare</translation>
    </message>
    <message>
        <source>Convex: Positive Bipolar</source>
        <translation>Convessa: Positiva bipolare</translation>
    </message>
    <message>
        <source>Convex: Positive Unipolar</source>
        <translation>Convessa: Positiva unipolare</translation>
    </message>
    <message>
        <source>Cop&amp;y Presets</source>
        <translation>Cop&amp;ia preset</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Copy Presets</source>
        <translation>Copia preset</translation>
    </message>
    <message>
        <source>Copy Sa&amp;mples</source>
        <translation>Copia ca&amp;mpioni</translation>
    </message>
    <message>
        <source>Copy Samples</source>
        <translation>Copia campioni</translation>
    </message>
    <message>
        <source>Copy and paste Presets</source>
        <translation>Copia e incolla preset</translation>
    </message>
    <message>
        <source>Copy presets from</source>
        <translation>Copia preset da</translation>
    </message>
    <message>
        <source>Copy/paste &amp;Samples</source>
        <translation>Copia/incolla ca&amp;mpioni</translation>
    </message>
    <message>
        <source>Copy/paste P&amp;resets</source>
        <translation>Copia/incolla p&amp;reset</translation>
    </message>
    <message>
        <source>Copy/paste Presets</source>
        <translation>Copia/incolla preset</translation>
    </message>
    <message>
        <source>Copy/paste Samples</source>
        <translation>Copia/incolla campioni</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Correzione</translation>
    </message>
    <message>
        <source>Could not update sample</source>
        <translation>Impossibile aggiornare il campione</translation>
    </message>
    <message>
        <source>Create a new (new name)</source>
        <translation>Creane uno nuovo (nuovo nome)</translation>
    </message>
    <message>
        <source>Create new Splits (from Samples)</source>
        <translation>Crea nuovi split (dai campioni)</translation>
    </message>
    <message>
        <source>Create unique file names</source>
        <translation>Crea nomi di file univoci</translation>
    </message>
    <message>
        <source>Current position:</source>
        <translation>Posizione attuale:</translation>
    </message>
    <message>
        <source>Custom Features</source>
        <translation>Funzioni speciali</translation>
    </message>
    <message>
        <source>Custom features are supported by ALL products in the Brivane series. Other programs should be capable of ignoring these features.</source>
        <translation>Le funzioni speciali sono supportate da TUTTI i prodotti della serie Brivane. Gli altri programmi dovrebbero poterle ignorare.</translation>
    </message>
    <message>
        <source>DLS</source>
        <translation>DLS</translation>
    </message>
    <message>
        <source>Decay</source>
        <translation>Decadimento</translation>
    </message>
    <message>
        <source>Default modulator.</source>
        <translation>Modulatore predefinito.</translation>
    </message>
    <message>
        <source>Default modulators</source>
        <translation>Modulatori predefiniti</translation>
    </message>
    <message>
        <source>Define input and output ports</source>
        <translation>Porte di ingresso e di uscita</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Ritardo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Delete modulator</source>
        <translation>Elimina modulatore</translation>
    </message>
    <message>
        <source>Delete silence</source>
        <translation>Elimina silenzio</translation>
    </message>
    <message>
        <source>Delete split</source>
        <translation>Elimina split</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>Rileva</translation>
    </message>
    <message>
        <source>Distribute over all keys</source>
        <translation>Distribuisci su tutti i tasti</translation>
    </message>
    <message>
        <source>Do not move</source>
        <translation>Non spostare</translation>
    </message>
    <message>
        <source>Double-click to edit cell, right-click to see the sample used.</source>
        <translation>Doppio clic per modificare la cella, clic destro per vedere il campione usato.</translation>
    </message>
    <message>
        <source>Draw with the mouse to define a key range</source>
        <translation>Disegna con il mouse per definire un'estensione</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Edit Instrument Generators</source>
        <translation>Modifica generatori dello strumento</translation>
    </message>
    <message>
        <source>Edit modulators</source>
        <translation>Modifica modulatori</translation>
    </message>
    <message>
        <source>Edit multiple instruments</source>
        <translation>Modifica più strumenti</translation>
    </message>
    <message>
        <source>Edit name</source>
        <translation>Modifica nome</translation>
    </message>
    <message>
        <source>Edit sample name</source>
        <translation>Modifica nome del campione</translation>
    </message>
    <message>
        <source>Edit split region</source>
        <translation>Modifica regione degli split</translation>
    </message>
    <message>
        <source>Edit text</source>
        <translation>Modifica testo</translation>
    </message>
    <message>
        <source>Equalizer</source>
        <translation>Equalizzatore</translation>
    </message>
    <message>
        <source>Erase value</source>
        <translation>Cancella valore</translation>
    </message>
    <message>
        <source>Example envelope for a note that stays in sustain for </source>
        <translation>Inviluppo d'esempio per una nota che resta in sustain per </translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Esegui</translation>
    </message>
    <message>
        <source>Exists. </source>
        <translation>Esiste. </translation>
    </message>
    <message>
        <source>Exists. Default modulator.</source>
        <translation>Esiste. Modulatore predefinito.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Export WAV file</source>
        <translation>Esporta file WAV</translation>
    </message>
    <message>
        <source>Export note names</source>
        <translation>Esporta nomi delle note</translation>
    </message>
    <message>
        <source>Export the sample as an audio file</source>
        <translation>Esporta il campione come file audio</translation>
    </message>
    <message>
        <source>FFT analysis to find root key</source>
        <translation>Analisi FFT per trovare la nota base</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>Info file</translation>
    </message>
    <message>
        <source>File Open and Save dialogs</source>
        <translation>Finestre Apri e Salva</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Trova</translation>
    </message>
    <message>
        <source>Find and remove duplicate samples</source>
        <translation>Trova e rimuovi i campioni duplicati</translation>
    </message>
    <message>
        <source>Find link</source>
        <translation>Trova collegamento</translation>
    </message>
    <message>
        <source>Find missing link</source>
        <translation>Trova il collegamento mancante</translation>
    </message>
    <message>
        <source>Fine Tune</source>
        <translation>Intonazione fine</translation>
    </message>
    <message>
        <source>Fine tune</source>
        <translation>Intonazione fine</translation>
    </message>
    <message>
        <source>Fix Left/Right links for stereo samples</source>
        <translation>Correggi i collegamenti sinistra/destra dei campioni stereo</translation>
    </message>
    <message>
        <source>Flat</source>
        <translation>Piatto</translation>
    </message>
    <message>
        <source>Focus on Keyboard (for PC keys)</source>
        <translation>Attiva la tastiera (tasti del PC)</translation>
    </message>
    <message>
        <source>Focus on Treeview</source>
        <translation>Attiva l'albero</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequenza</translation>
    </message>
    <message>
        <source>Frequency spectrum</source>
        <translation>Spettro di frequenza</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Da</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Da:</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>Generatore</translation>
    </message>
    <message>
        <source>Generator target</source>
        <translation>Destinazione (generatore)</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Globale</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Go back to previous node</source>
        <translation>Torna al nodo precedente</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>Vai a</translation>
    </message>
    <message>
        <source>Go to (or double-click)</source>
        <translation>Vai a (o doppio clic)</translation>
    </message>
    <message>
        <source>Go to Audio Samples</source>
        <translation>Vai ai campioni audio</translation>
    </message>
    <message>
        <source>Go to Instruments</source>
        <translation>Vai agli strumenti</translation>
    </message>
    <message>
        <source>Go to Presets</source>
        <translation>Vai ai preset</translation>
    </message>
    <message>
        <source>Go to linked node</source>
        <translation>Vai al nodo collegato</translation>
    </message>
    <message>
        <source>Go to this sample</source>
        <translation>Vai a questo campione</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Mantenimento</translation>
    </message>
    <message>
        <source>IO Ports</source>
        <translation>Porte I/O</translation>
    </message>
    <message>
        <source>Import Definitions file</source>
        <translation>Importa file di definizioni</translation>
    </message>
    <message>
        <source>Import WAV file</source>
        <translation>Importa file WAV</translation>
    </message>
    <message>
        <source>Import an audio file to replace this one</source>
        <translation>Importa un file audio al posto di questo</translation>
    </message>
    <message>
        <source>In the loop region (clear it)</source>
        <translation>Nella zona del loop (svuotala)</translation>
    </message>
    <message>
        <source>Instructions: Define the region by drawing with the mouse in the keyboard above. Use the RIGHT button to assign a root key.Press the "Distribute over all keys" button to assign all samples equally spaced to the range defined by "From" and "To".Leave "To" less than or equal to "From" to make the step equal to 1 key.</source>
        <translation>Istruzioni: definisci la regione disegnando con il mouse sulla tastiera qui sopra. Usa il tasto DESTRO per assegnare una nota base.Premi "Distribuisci su tutti i tasti" per assegnare tutti i campioni a intervalli uguali all'estensione definita da "Da" e "A".Lascia "A" minore o uguale a "Da" per avere un passo di 1 tasto.</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Strumento</translation>
    </message>
    <message>
        <source>Instruments</source>
        <translation>Strumenti</translation>
    </message>
    <message>
        <source>Invalid characters in a file name:</source>
        <translation>Caratteri non validi in un nome di file:</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>Keep notes playing</source>
        <translation>Mantieni le note</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Chiave</translation>
    </message>
    <message>
        <source>Key range</source>
        <translation>Estensione tasti</translation>
    </message>
    <message>
        <source>Key to D.</source>
        <translation>Tasto su D.</translation>
    </message>
    <message>
        <source>Key to H.</source>
        <translation>Tasto su M.</translation>
    </message>
    <message>
        <source>Keyboard layout</source>
        <translation>Disposizione della tastiera</translation>
    </message>
    <message>
        <source>Keys and Velocity</source>
        <translation>Tasti e velocity</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Latency:</source>
        <translation>Latenza:</translation>
    </message>
    <message>
        <source>Length (samples)</source>
        <translation>Lunghezza (campioni)</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Durata:</translation>
    </message>
    <message>
        <source>Let Zelto find a suitable range</source>
        <translation>Lascia che Zelto trovi un'estensione adatta</translation>
    </message>
    <message>
        <source>Linear curves:</source>
        <translation>Curve lineari:</translation>
    </message>
    <message>
        <source>Linear: Negative Bipolar</source>
        <translation>Lineare: Negativa bipolare</translation>
    </message>
    <message>
        <source>Linear: Negative Unipolar</source>
        <translation>Lineare: Negativa unipolare</translation>
    </message>
    <message>
        <source>Linear: Positive Bipolar</source>
        <translation>Lineare: Positiva bipolare</translation>
    </message>
    <message>
        <source>Linear: Positive Unipolar</source>
        <translation>Lineare: Positiva unipolare</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Collegamento</translation>
    </message>
    <message>
        <source>Link node</source>
        <translation>Nodo collegato</translation>
    </message>
    <message>
        <source>List is empty</source>
        <translation>L'elenco è vuoto</translation>
    </message>
    <message>
        <source>Locate &gt;</source>
        <translation>Trova &gt;</translation>
    </message>
    <message>
        <source>Log Y-scale</source>
        <translation>Scala Y logaritmica</translation>
    </message>
    <message>
        <source>Loop S-E</source>
        <translation>Loop I-F</translation>
    </message>
    <message>
        <source>Loop end</source>
        <translation>Fine loop</translation>
    </message>
    <message>
        <source>Loop off</source>
        <translation>Loop disattivo</translation>
    </message>
    <message>
        <source>Loop on</source>
        <translation>Loop attivo</translation>
    </message>
    <message>
        <source>Loop overlay</source>
        <translation>Sovrapponi il loop</translation>
    </message>
    <message>
        <source>Loop points</source>
        <translation>Punti di loop</translation>
    </message>
    <message>
        <source>Loop start</source>
        <translation>Inizio loop</translation>
    </message>
    <message>
        <source>Loop undef (see Global)</source>
        <translation>Loop non definito (vedi Globale)</translation>
    </message>
    <message>
        <source>Loop?</source>
        <translation>Loop?</translation>
    </message>
    <message>
        <source>Looped</source>
        <translation>In loop</translation>
    </message>
    <message>
        <source>Low Pass Filter</source>
        <translation>Filtro passa basso</translation>
    </message>
    <message>
        <source>MIDI file:</source>
        <translation>File MIDI:</translation>
    </message>
    <message>
        <source>Main curve type</source>
        <translation>Tipo di curva principale</translation>
    </message>
    <message>
        <source>Main output volume</source>
        <translation>Volume d'uscita principale</translation>
    </message>
    <message>
        <source>Make all samples have the same rate</source>
        <translation>Porta tutti i campioni alla stessa frequenza</translation>
    </message>
    <message>
        <source>Manage Snapshot files</source>
        <translation>Gestisci file istantanea</translation>
    </message>
    <message>
        <source>Maximum value (no clipping)</source>
        <translation>Valore massimo (senza clipping)</translation>
    </message>
    <message>
        <source>Mean value (with clipping)</source>
        <translation>Valore medio (con clipping)</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Middle C is C3</source>
        <translation>Il Do centrale è C3</translation>
    </message>
    <message>
        <source>Middle C is C3 (range C-2 to C8)</source>
        <translation>Il Do centrale è C3 (da C-2 a C8)</translation>
    </message>
    <message>
        <source>Middle C is C5</source>
        <translation>Il Do centrale è C5</translation>
    </message>
    <message>
        <source>Middle C is C5 (range C0 to C10)</source>
        <translation>Il Do centrale è C5 (da C0 a C10)</translation>
    </message>
    <message>
        <source>Midi Program</source>
        <translation>Programma MIDI</translation>
    </message>
    <message>
        <source>Mod Envelope</source>
        <translation>Inviluppo modulazione</translation>
    </message>
    <message>
        <source>Mod LFO</source>
        <translation>LFO modulazione</translation>
    </message>
    <message>
        <source>Modulator curve types (Response vs Controller value)</source>
        <translation>Tipi di curva del modulatore (risposta rispetto al valore del controller)</translation>
    </message>
    <message>
        <source>Modulators</source>
        <translation>Modulatori</translation>
    </message>
    <message>
        <source>More functions ...</source>
        <translation>Altre funzioni ...</translation>
    </message>
    <message>
        <source>Move split</source>
        <translation>Sposta split</translation>
    </message>
    <message>
        <source>Move to new silent region</source>
        <translation>Sposta nella nuova zona silenziosa</translation>
    </message>
    <message>
        <source>Move towards end</source>
        <translation>Sposta verso la fine</translation>
    </message>
    <message>
        <source>Move values to the global split</source>
        <translation>Sposta i valori nello split globale</translation>
    </message>
    <message>
        <source>Move your mouse</source>
        <translation>Muovi il mouse</translation>
    </message>
    <message>
        <source>Multi edit</source>
        <translation>Modifica multipla</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>NESSUNA</translation>
    </message>
    <message>
        <source>NOTE: Default modulators are NEVER stored in a SoundFont by default. The synthesizer engine is responsible for creating and implementing them during playback. Thus, you cannot DELETE a default modulator, you can only NULLIFY it by creating an instance of it with the Amount set to zero.</source>
        <translation>NOTA: i modulatori predefiniti non vengono MAI salvati in un SoundFont. È il motore del sintetizzatore a crearli e applicarli durante la riproduzione. Per questo non si può ELIMINARE un modulatore predefinito, lo si può solo ANNULLARE creandone un'istanza con la quantità a zero.</translation>
    </message>
    <message>
        <source>NOTE: NON-REAL-TIME targets may not be supported  by your  synth</source>
        <translation>NOTA: le destinazioni NON IN TEMPO REALE potrebbero non essere supportate dal tuo synth</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Ne&amp;w Instrument</source>
        <translation>Nuovo st&amp;rumento</translation>
    </message>
    <message>
        <source>Negative Bipolar</source>
        <translation>Negativa bipolare</translation>
    </message>
    <message>
        <source>Negative Unipolar</source>
        <translation>Negativa unipolare</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuovo</translation>
    </message>
    <message>
        <source>New &amp;Layers</source>
        <translation>Nuovi &amp;layer</translation>
    </message>
    <message>
        <source>New Instrument</source>
        <translation>Nuovo strumento</translation>
    </message>
    <message>
        <source>New Instrument Splits</source>
        <translation>Nuovi split dello strumento</translation>
    </message>
    <message>
        <source>New Layers</source>
        <translation>Nuovi layer</translation>
    </message>
    <message>
        <source>New Prese&amp;t</source>
        <translation>Nuovo prese&amp;t</translation>
    </message>
    <message>
        <source>New Preset</source>
        <translation>Nuovo preset</translation>
    </message>
    <message>
        <source>New Preset Layers</source>
        <translation>Nuovi layer del preset</translation>
    </message>
    <message>
        <source>New S&amp;plits</source>
        <translation>Nuovi s&amp;plit</translation>
    </message>
    <message>
        <source>New Splits</source>
        <translation>Nuovi split</translation>
    </message>
    <message>
        <source>New file</source>
        <translation>Nuovo file</translation>
    </message>
    <message>
        <source>New file name</source>
        <translation>Nome del nuovo file</translation>
    </message>
    <message>
        <source>New file name for SoundFont</source>
        <translation>Nome del nuovo file SoundFont</translation>
    </message>
    <message>
        <source>New root</source>
        <translation>Nuova nota base</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Valore nuovo</translation>
    </message>
    <message>
        <source>Newer Snapshot files exist for this SoundFont! Read one now?</source>
        <translation>Esistono file istantanea più recenti per questo SoundFont! Leggerne uno ora?</translation>
    </message>
    <message>
        <source>Next -&gt;</source>
        <translation>Succ -&gt;</translation>
    </message>
    <message>
        <source>Next preset</source>
        <translation>Preset successivo</translation>
    </message>
    <message>
        <source>Next sample</source>
        <translation>Campione successivo</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>No sample data found for split</source>
        <translation>Nessun dato del campione trovato per lo split</translation>
    </message>
    <message>
        <source>No sample data found for split!</source>
        <translation>Nessun dato del campione trovato per lo split!</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuna</translation>
    </message>
    <message>
        <source>Normal (safe and quick)</source>
        <translation>Normale (sicuro e veloce)</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>Normalizza</translation>
    </message>
    <message>
        <source>Not Defined</source>
        <translation>Non definito</translation>
    </message>
    <message>
        <source>Not in list.</source>
        <translation>Non in elenco.</translation>
    </message>
    <message>
        <source>Not in list.Default modulator.</source>
        <translation>Non in elenco.Modulatore predefinito.</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>Non usato</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Octave 1</source>
        <translation>Ottava 1</translation>
    </message>
    <message>
        <source>Octave 2</source>
        <translation>Ottava 2</translation>
    </message>
    <message>
        <source>Octave 3</source>
        <translation>Ottava 3</translation>
    </message>
    <message>
        <source>Octave 4</source>
        <translation>Ottava 4</translation>
    </message>
    <message>
        <source>Octave 5</source>
        <translation>Ottava 5</translation>
    </message>
    <message>
        <source>Octave 6</source>
        <translation>Ottava 6</translation>
    </message>
    <message>
        <source>Octave 7</source>
        <translation>Ottava 7</translation>
    </message>
    <message>
        <source>Octave 8</source>
        <translation>Ottava 8</translation>
    </message>
    <message>
        <source>Octave 9</source>
        <translation>Ottava 9</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Valore vecchio</translation>
    </message>
    <message>
        <source>On Exit: always ask to save workspace if it has changed</source>
        <translation>All'uscita: chiedi sempre di salvare l'area di lavoro se è cambiata</translation>
    </message>
    <message>
        <source>Only</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Apri file</translation>
    </message>
    <message>
        <source>Open MIDI file</source>
        <translation>Apri file MIDI</translation>
    </message>
    <message>
        <source>Open a Snapshot file</source>
        <translation>Apri un file istantanea</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Orig. Root Sort</source>
        <translation>Ordina per nota orig.</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>PAN</source>
        <translation>PAN</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Incolla</translation>
    </message>
    <message>
        <source>Pitch Shifting method</source>
        <translation>Metodo di trasposizione</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Suona</translation>
    </message>
    <message>
        <source>Play MIDI</source>
        <translation>Suona MIDI</translation>
    </message>
    <message>
        <source>Play all layers</source>
        <translation>Suona tutti i layer</translation>
    </message>
    <message>
        <source>Play all splits</source>
        <translation>Suona tutti gli split</translation>
    </message>
    <message>
        <source>Play as stereo</source>
        <translation>Suona in stereo</translation>
    </message>
    <message>
        <source>Play calibration sine</source>
        <translation>Suona la sinusoide di taratura</translation>
    </message>
    <message>
        <source>Play keyboard using this chord:</source>
        <translation>Suona la tastiera con questo accordo:</translation>
    </message>
    <message>
        <source>Play on virtual keyboard with mouse or PC keys</source>
        <translation>Suona la tastiera virtuale con il mouse o i tasti del PC</translation>
    </message>
    <message>
        <source>Play to File</source>
        <translation>Suona su file</translation>
    </message>
    <message>
        <source>Play to Speakers</source>
        <translation>Suona agli altoparlanti</translation>
    </message>
    <message>
        <source>Play using global layer</source>
        <translation>Suona con il layer globale</translation>
    </message>
    <message>
        <source>Play using global split</source>
        <translation>Suona con lo split globale</translation>
    </message>
    <message>
        <source>Positive Bipolar</source>
        <translation>Positiva bipolare</translation>
    </message>
    <message>
        <source>Positive Unipolar</source>
        <translation>Positiva unipolare</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Press Enter to accept, ESC to cancel</source>
        <translation>Invio per confermare, Esc per annullare</translation>
    </message>
    <message>
        <source>Prev node</source>
        <translation>Nodo prec.</translation>
    </message>
    <message>
        <source>Previous preset</source>
        <translation>Preset precedente</translation>
    </message>
    <message>
        <source>Previous sample</source>
        <translation>Campione precedente</translation>
    </message>
    <message>
        <source>Pu&amp;rge unused items</source>
        <translation>&amp;Elimina elementi inutilizzati</translation>
    </message>
    <message>
        <source>PulseAudio devices</source>
        <translation>Dispositivi PulseAudio</translation>
    </message>
    <message>
        <source>PulseAudio volume</source>
        <translation>Volume PulseAudio</translation>
    </message>
    <message>
        <source>Purge Instrument Generators</source>
        <translation>Ripulisci i generatori degli strumenti</translation>
    </message>
    <message>
        <source>Purge unused items</source>
        <translation>Elimina elementi inutilizzati</translation>
    </message>
    <message>
        <source>Rate (Hz)</source>
        <translation>Frequenza (Hz)</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leggi</translation>
    </message>
    <message>
        <source>Reassign</source>
        <translation>Riassegna</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Rilascio</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Remove all values for selected parameter</source>
        <translation>Rimuovi tutti i valori del parametro scelto</translation>
    </message>
    <message>
        <source>Remove default values</source>
        <translation>Rimuovi i valori predefiniti</translation>
    </message>
    <message>
        <source>Remove link</source>
        <translation>Rimuovi collegamento</translation>
    </message>
    <message>
        <source>Remove loop</source>
        <translation>Togli il loop</translation>
    </message>
    <message>
        <source>Remove or change link</source>
        <translation>Rimuovi o cambia collegamento</translation>
    </message>
    <message>
        <source>Remove redundant/unused generators from all splits</source>
        <translation>Togli i generatori ridondanti o inutili da tutti gli split</translation>
    </message>
    <message>
        <source>Remove unused items (Samples and Instruments)</source>
        <translation>Rimuovi elementi inutilizzati (campioni e strumenti)</translation>
    </message>
    <message>
        <source>Replace samples</source>
        <translation>Sostituisci campioni</translation>
    </message>
    <message>
        <source>Replace samples for Instrument Splits</source>
        <translation>Sostituisci i campioni degli split</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Azzera</translation>
    </message>
    <message>
        <source>Resonance</source>
        <translation>Risonanza</translation>
    </message>
    <message>
        <source>Root Key</source>
        <translation>Nota base</translation>
    </message>
    <message>
        <source>Root key</source>
        <translation>Nota base</translation>
    </message>
    <message>
        <source>S&amp;etup</source>
        <translation>Imposta&amp;zioni</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Campione</translation>
    </message>
    <message>
        <source>Sample parameters</source>
        <translation>Parametri del campione</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Frequenza di campionamento</translation>
    </message>
    <message>
        <source>Sample's own root key</source>
        <translation>Nota base del campione</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Campioni</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Save  stereo pair</source>
        <translation>Salva la coppia stereo</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Salva &amp;con nome...</translation>
    </message>
    <message>
        <source>Save &amp;Presets as files</source>
        <translation>Salva i &amp;preset come file</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Salva con nome</translation>
    </message>
    <message>
        <source>Save QuikPacked</source>
        <translation>Salva QuikPacked</translation>
    </message>
    <message>
        <source>Save a Snapshot</source>
        <translation>Salva un'istantanea</translation>
    </message>
    <message>
        <source>Save as Definitions file</source>
        <translation>Salva come file di definizioni</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Salva come...</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Salva modifiche</translation>
    </message>
    <message>
        <source>Save changes to current modulator?</source>
        <translation>Salvare le modifiche al modulatore corrente?</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>Salvare le modifiche?</translation>
    </message>
    <message>
        <source>Save list of Presets (as text)</source>
        <translation>Salva elenco dei preset (come testo)</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Salva su file</translation>
    </message>
    <message>
        <source>Secondary MIDI controller </source>
        <translation>Controller MIDI secondario </translation>
    </message>
    <message>
        <source>Secondary curve type</source>
        <translation>Tipo di curva secondaria</translation>
    </message>
    <message>
        <source>Sel</source>
        <translation>Sel</translation>
    </message>
    <message>
        <source>Select Audio output port:</source>
        <translation>Scegli l'uscita audio:</translation>
    </message>
    <message>
        <source>Select Default SoundFont</source>
        <translation>Scegli il SoundFont predefinito</translation>
    </message>
    <message>
        <source>Select Instrument</source>
        <translation>Scegli strumento</translation>
    </message>
    <message>
        <source>Select MIDI input port for keyboard</source>
        <translation>Scegli la porta MIDI di ingresso per la tastiera</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Select all with old value</source>
        <translation>Seleziona quelli con il vecchio valore</translation>
    </message>
    <message>
        <source>Select audio sample to assign</source>
        <translation>Scegli il campione audio da assegnare</translation>
    </message>
    <message>
        <source>Select audio sample to link to</source>
        <translation>Scegli il campione audio da collegare</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Nessuno</translation>
    </message>
    <message>
        <source>Select preset:</source>
        <translation>Seleziona preset:</translation>
    </message>
    <message>
        <source>Select split from keyboard (note and velocity)</source>
        <translation>Scegli lo split dalla tastiera (nota e velocità)</translation>
    </message>
    <message>
        <source>Set CC vlaue</source>
        <translation>Imposta il valore CC</translation>
    </message>
    <message>
        <source>Set root and correction to calculated  values</source>
        <translation>Imposta nota base e correzione ai valori calcolati</translation>
    </message>
    <message>
        <source>Set root key to key range</source>
        <translation>Imposta la nota base dall'estensione</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Show Duplicate Samples</source>
        <translation>Mostra campioni duplicati</translation>
    </message>
    <message>
        <source>Show SoundFonts side by side</source>
        <translation>Mostra i SoundFont affiancati</translation>
    </message>
    <message>
        <source>Show default modulators</source>
        <translation>Mostra i modulatori predefiniti</translation>
    </message>
    <message>
        <source>Show default values</source>
        <translation>Mostra i valori predefiniti</translation>
    </message>
    <message>
        <source>Show hint</source>
        <translation>Mostra suggerimento</translation>
    </message>
    <message>
        <source>Show hints</source>
        <translation>Mostra suggerimenti</translation>
    </message>
    <message>
        <source>Show only unused</source>
        <translation>Mostra solo i non usati</translation>
    </message>
    <message>
        <source>Show wave data</source>
        <translation>Mostra la forma d'onda</translation>
    </message>
    <message>
        <source>Single key</source>
        <translation>Tasto singolo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dim.</translation>
    </message>
    <message>
        <source>Skip the Preset</source>
        <translation>Salta il preset</translation>
    </message>
    <message>
        <source>Smooth loop</source>
        <translation>Loop morbido</translation>
    </message>
    <message>
        <source>Sn&amp;apshot</source>
        <translation>Ist&amp;antanea</translation>
    </message>
    <message>
        <source>Sort the samples in order of increasing original root key</source>
        <translation>Ordina i campioni per nota base originale crescente</translation>
    </message>
    <message>
        <source>SoundFont</source>
        <translation>SoundFont</translation>
    </message>
    <message>
        <source>SoundFont Preset</source>
        <translation>Preset SoundFont</translation>
    </message>
    <message>
        <source>SoundFont file information</source>
        <translation>Informazioni sul file SoundFont</translation>
    </message>
    <message>
        <source>Source primary MIDI controller</source>
        <translation>Controller MIDI primario</translation>
    </message>
    <message>
        <source>Split override</source>
        <translation>Sostituzione dello split</translation>
    </message>
    <message>
        <source>Split parameters</source>
        <translation>Parametri dello split</translation>
    </message>
    <message>
        <source>Split's overriding root key</source>
        <translation>Nota base che lo split impone</translation>
    </message>
    <message>
        <source>Start Offset</source>
        <translation>Scarto iniziale</translation>
    </message>
    <message>
        <source>Start offset</source>
        <translation>Offset di inizio</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistiche</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stop Offset</source>
        <translation>Scarto finale</translation>
    </message>
    <message>
        <source>Stop offset</source>
        <translation>Offset di fine</translation>
    </message>
    <message>
        <source>Suggest a key range</source>
        <translation>Suggerisci un'estensione</translation>
    </message>
    <message>
        <source>Suggest a range</source>
        <translation>Suggerisci un'estensione</translation>
    </message>
    <message>
        <source>Sustain level</source>
        <translation>Livello di sustain</translation>
    </message>
    <message>
        <source>Switch curves:</source>
        <translation>Curve a interruttore:</translation>
    </message>
    <message>
        <source>Switch: Negative Bipolar</source>
        <translation>Interruttore: Negativa bipolare</translation>
    </message>
    <message>
        <source>Switch: Negative Unipolar</source>
        <translation>Interruttore: Negativa unipolare</translation>
    </message>
    <message>
        <source>Switch: Positive Bipolar</source>
        <translation>Interruttore: Positiva bipolare</translation>
    </message>
    <message>
        <source>Switch: Positive Unipolar</source>
        <translation>Interruttore: Positiva unipolare</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Sincronizza</translation>
    </message>
    <message>
        <source>Synth Engine</source>
        <translation>Motore di sintesi</translation>
    </message>
    <message>
        <source>System Default devices</source>
        <translation>Dispositivi di sistema</translation>
    </message>
    <message>
        <source>TRK</source>
        <translation>TRC</translation>
    </message>
    <message>
        <source>The number of samples is too large for the range.</source>
        <translation>Il numero di campioni è troppo grande per l'estensione.</translation>
    </message>
    <message>
        <source>These can not be directly changed here</source>
        <translation>Non si possono cambiare direttamente qui</translation>
    </message>
    <message>
        <source>This modulator is badly designed in Brivane specification Version 2.01!
The use of velocity as a secondary switch is not recommended and not used in Brivane.

The recommendeation is that you NULLIFY the default and create your own without any secondary controller!

In Brivane specification Version 2.04 this has been removed. (Press [Ignore] to hide this message for the rest of the session.)</source>
        <translation>Questo modulatore è mal progettato nella specifica Brivane versione 2.01!
L'uso della velocity come interruttore secondario non è consigliato e non è usato in Brivane.

Si consiglia di ANNULLARE il predefinito e crearne uno proprio senza controller secondario!

Nella specifica Brivane versione 2.04 è stato rimosso. (Premi [Ignora] per nascondere questo messaggio per il resto della sessione.)</translation>
    </message>
    <message>
        <source>Time / s </source>
        <translation>Tempo / s </translation>
    </message>
    <message>
        <source>To</source>
        <translation>A</translation>
    </message>
    <message>
        <source>To linked stereo sample also</source>
        <translation>Anche al campione stereo collegato</translation>
    </message>
    <message>
        <source>To use PC keyboard keys for playing</source>
        <translation>Per suonare con i tasti del PC</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>A:</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Strumenti</translation>
    </message>
    <message>
        <source>Trim linked stereo sample also</source>
        <translation>Taglia anche il campione stereo collegato</translation>
    </message>
    <message>
        <source>Trim to loop</source>
        <translation>Taglia al loop</translation>
    </message>
    <message>
        <source>Tune</source>
        <translation>Intonazione</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Undo (before SoundFont update only!)</source>
        <translation>Annulla (solo prima di aggiornare il SoundFont!)</translation>
    </message>
    <message>
        <source>Unselect all</source>
        <translation>Deseleziona tutto</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Update Sample wave data with changes</source>
        <translation>Aggiorna i dati audio con le modifiche</translation>
    </message>
    <message>
        <source>Update SoundFont with changes</source>
        <translation>Aggiorna il SoundFont con le modifiche</translation>
    </message>
    <message>
        <source>Update modulator with changes</source>
        <translation>Aggiorna il modulatore con le modifiche</translation>
    </message>
    <message>
        <source>Use JACK</source>
        <translation>Usa JACK</translation>
    </message>
    <message>
        <source>Use PulseAudio</source>
        <translation>Usa PulseAudio</translation>
    </message>
    <message>
        <source>Use Samples or Splits?</source>
        <translation>Usare campioni o split?</translation>
    </message>
    <message>
        <source>Use System Default</source>
        <translation>Usa l'uscita di sistema</translation>
    </message>
    <message>
        <source>Use current SoundFont in all tracks</source>
        <translation>Usa il SoundFont corrente in tutte le tracce</translation>
    </message>
    <message>
        <source>Use existing Instrument</source>
        <translation>Usa lo strumento esistente</translation>
    </message>
    <message>
        <source>Use existing Splits</source>
        <translation>Usa gli split esistenti</translation>
    </message>
    <message>
        <source>Use first free Bank</source>
        <translation>Usa il primo banco libero</translation>
    </message>
    <message>
        <source>Use instruments in</source>
        <translation>Usa gli strumenti di</translation>
    </message>
    <message>
        <source>Use mouse wheel to set velocity</source>
        <translation>La rotella del mouse imposta la velocity</translation>
    </message>
    <message>
        <source>Use next free Preset</source>
        <translation>Usa il prossimo preset libero</translation>
    </message>
    <message>
        <source>Use standard dialogs</source>
        <translation>Usa le finestre standard</translation>
    </message>
    <message>
        <source>Use vertical position to set velocity</source>
        <translation>La posizione verticale imposta la velocity</translation>
    </message>
    <message>
        <source>Used by:</source>
        <translation>Usato da:</translation>
    </message>
    <message>
        <source>VOL</source>
        <translation>VOL</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Valore:</translation>
    </message>
    <message>
        <source>Vel. to Modulation Env. Attack (2^AV/s)</source>
        <translation>Vel. su attacco inv. modulazione (2^AV/s)</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Velocity</translation>
    </message>
    <message>
        <source>Velocity range</source>
        <translation>Estensione velocity</translation>
    </message>
    <message>
        <source>Velocity to Volume Env. Attack (2^AV/s)</source>
        <translation>Velocity su attacco inv. volume (2^AV/s)</translation>
    </message>
    <message>
        <source>Vib LFO</source>
        <translation>LFO vibrato</translation>
    </message>
    <message>
        <source>Vib LFO to Volume</source>
        <translation>LFO vibrato sul volume</translation>
    </message>
    <message>
        <source>Vol Envelope</source>
        <translation>Inviluppo volume</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Volume
offset</source>
        <translation>Scarto di
volume</translation>
    </message>
    <message>
        <source>Wave data</source>
        <translation>Dati d'onda</translation>
    </message>
    <message>
        <source>Wave data Loop overrides</source>
        <translation>Sostituzioni del loop</translation>
    </message>
    <message>
        <source>Wave data overrides</source>
        <translation>Sostituzioni dati d'onda</translation>
    </message>
    <message>
        <source>When Bank:Preset already exists....</source>
        <translation>Se Banco:Preset esiste già....</translation>
    </message>
    <message>
        <source>When Instrument already exists....</source>
        <translation>Se lo strumento esiste già....</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Dove</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>You have changed the root key but not yet saved it. Save now?</source>
        <translation>Hai cambiato la nota base ma non l'hai ancora salvata. Salvarla ora?</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>vuoto</translation>
    </message>
</context>
</TS>
