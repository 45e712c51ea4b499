<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Zelto</name>
    <message>
        <source>     Exit     </source>
        <translation>     Salir     </translation>
    </message>
    <message>
        <source>    Basic    </source>
        <translation>    Básico    </translation>
    </message>
    <message>
        <source>  Envelopes </source>
        <translation>  Envolventes </translation>
    </message>
    <message>
        <source>"Concave" curves:</source>
        <translation>Curvas "cóncavas":</translation>
    </message>
    <message>
        <source>"Convex" curves:</source>
        <translation>Curvas "convexas":</translation>
    </message>
    <message>
        <source>%d samples to distribute. The range in "Key range" will be used for distributing the samples. Please at first make sure the correct range is defined!</source>
        <translation>%d muestras para repartir. Se usará el rango de "Rango de teclas" para repartirlas. ¡Asegúrate antes de que el rango es el correcto!</translation>
    </message>
    <message>
        <source>&amp;Add Samples...</source>
        <translation>&amp;Añadir muestras...</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Close file</source>
        <translation>&amp;Cerrar archivo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;New file</source>
        <translation>&amp;Nuevo archivo</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Open File</source>
        <translation>&amp;Abrir archivo</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Configuración</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>+15dB</source>
        <translation>+15dB</translation>
    </message>
    <message>
        <source>-- Equalizer --</source>
        <translation>-- Ecualizador --</translation>
    </message>
    <message>
        <source>-- Tools --</source>
        <translation>-- Herramientas --</translation>
    </message>
    <message>
        <source>-- Used by Instruments --</source>
        <translation>-- Usado por los instrumentos --</translation>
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
        <translation>-&gt; Frec. filtro</translation>
    </message>
    <message>
        <source>-&gt; Pitch</source>
        <translation>-&gt; Tono</translation>
    </message>
    <message>
        <source>-&gt; Volume</source>
        <translation>-&gt; Volumen</translation>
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
        <translation>1&amp;&amp;2 lado a lado</translation>
    </message>
    <message>
        <source>1&amp;2 Side by Side</source>
        <translation>1&amp;2 lado a lado</translation>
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
        <translation>&lt;- Ant</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Add Copy</source>
        <translation>Añadir copia</translation>
    </message>
    <message>
        <source>Add NULL Copy</source>
        <translation>Añadir copia NULA</translation>
    </message>
    <message>
        <source>Add Samples</source>
        <translation>Añadir muestras</translation>
    </message>
    <message>
        <source>Add a new modulator</source>
        <translation>Añadir un modulador nuevo</translation>
    </message>
    <message>
        <source>Add comment to file name</source>
        <translation>Añadir comentario al nombre del archivo</translation>
    </message>
    <message>
        <source>Add new</source>
        <translation>Añadir nuevo</translation>
    </message>
    <message>
        <source>Add silence</source>
        <translation>Añadir silencio</translation>
    </message>
    <message>
        <source>All Snapshot files this file:</source>
        <translation>Todos los archivos de instantánea de este archivo:</translation>
    </message>
    <message>
        <source>Alpha sort &amp;Audio and Instruments</source>
        <translation>Ordenar &amp;audio e instrumentos</translation>
    </message>
    <message>
        <source>Alpha sort &amp;Presets</source>
        <translation>Ordenar &amp;presets</translation>
    </message>
    <message>
        <source>Always load last configuration</source>
        <translation>Cargar siempre la última configuración</translation>
    </message>
    <message>
        <source>Always play sample to end</source>
        <translation>Reproducir siempre la muestra hasta el final</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Apply change</source>
        <translation>Aplicar cambio</translation>
    </message>
    <message>
        <source>Apply change
... or leave until you save the file</source>
        <translation>Aplicar el cambio
... o dejarlo hasta guardar el archivo</translation>
    </message>
    <message>
        <source>Apply equalizer to the stereo linked sample also</source>
        <translation>Aplicar el ecualizador también a la muestra estéreo enlazada</translation>
    </message>
    <message>
        <source>Apply to all samples</source>
        <translation>Aplicar a todas las muestras</translation>
    </message>
    <message>
        <source>Apply to all samples for this instrument</source>
        <translation>Aplicar a todas las muestras de este instrumento</translation>
    </message>
    <message>
        <source>Apply to the linked stereo sample also</source>
        <translation>Aplicar también a la muestra estéreo enlazada</translation>
    </message>
    <message>
        <source>Arrange Instrument splits</source>
        <translation>Organizar las divisiones del instrumento</translation>
    </message>
    <message>
        <source>Ask what to do</source>
        <translation>Preguntar qué hacer</translation>
    </message>
    <message>
        <source>Assign to keyboard regions</source>
        <translation>Asignar a zonas del teclado</translation>
    </message>
    <message>
        <source>At the beginning</source>
        <translation>Al principio</translation>
    </message>
    <message>
        <source>At the end</source>
        <translation>Al final</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>Ataque</translation>
    </message>
    <message>
        <source>Attenuation</source>
        <translation>Atenuación</translation>
    </message>
    <message>
        <source>Attenuation and pan</source>
        <translation>Atenuación y panorama</translation>
    </message>
    <message>
        <source>Audio Sample</source>
        <translation>Muestra de audio</translation>
    </message>
    <message>
        <source>Audio Samples</source>
        <translation>Muestras de audio</translation>
    </message>
    <message>
        <source>Auto-name Instruments</source>
        <translation>Nombrar instrumentos automáticamente</translation>
    </message>
    <message>
        <source>Auto-name Presets</source>
        <translation>Nombrar presets automáticamente</translation>
    </message>
    <message>
        <source>Auto-name audio Samples</source>
        <translation>Nombrar muestras automáticamente</translation>
    </message>
    <message>
        <source>Automatically open port for input when Zelto is active</source>
        <translation>Abrir automáticamente el puerto de entrada cuando Zelto está activo</translation>
    </message>
    <message>
        <source>Autosort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Autosort Instrument Splits</source>
        <translation>Ordenar las divisiones del instrumento</translation>
    </message>
    <message>
        <source>Autosort splits</source>
        <translation>Ordenar las divisiones</translation>
    </message>
    <message>
        <source>Available samples</source>
        <translation>Muestras disponibles</translation>
    </message>
    <message>
        <source>BNK</source>
        <translation>BCO</translation>
    </message>
    <message>
        <source>Bad stereo link! Choose a new one:</source>
        <translation>¡Enlace estéreo erróneo! Elija uno nuevo:</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Bank  :  Preset   Name</source>
        <translation>Banco  :  Preset   Nombre</translation>
    </message>
    <message>
        <source>Based on Root key</source>
        <translation>Según la nota raíz</translation>
    </message>
    <message>
        <source>Better (anti-aliasing, slower)</source>
        <translation>Mejor (antialiasing, más lento)</translation>
    </message>
    <message>
        <source>CHN</source>
        <translation>CAN</translation>
    </message>
    <message>
        <source>CLick to choose curve type</source>
        <translation>Clic para elegir el tipo de curva</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Change Bank for all Presets</source>
        <translation>Cambiar banco de todos los presets</translation>
    </message>
    <message>
        <source>Change Global value for multiple instruments</source>
        <translation>Cambiar el valor global de varios instrumentos</translation>
    </message>
    <message>
        <source>Change Global value for multiple presets</source>
        <translation>Cambiar el valor global de varios presets</translation>
    </message>
    <message>
        <source>Change Instrument for Layer</source>
        <translation>Cambiar instrumento de la capa</translation>
    </message>
    <message>
        <source>Change all samples</source>
        <translation>Cambiar todas las muestras</translation>
    </message>
    <message>
        <source>Change parameter for all Instruments</source>
        <translation>Cambiar parámetro de todos los instrumentos</translation>
    </message>
    <message>
        <source>Change pitch</source>
        <translation>Cambiar afinación</translation>
    </message>
    <message>
        <source>Change the volume (attenuation) of all layers within a Preset by this amount.</source>
        <translation>Cambia en esta cantidad el volumen (atenuación) de todas las capas del preset.</translation>
    </message>
    <message>
        <source>Change this sample only</source>
        <translation>Cambiar solo esta muestra</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>Marcar todos</translation>
    </message>
    <message>
        <source>Check and fix L-R links</source>
        <translation>Comprobar y reparar enlaces L-R</translation>
    </message>
    <message>
        <source>Check none</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Check range</source>
        <translation>Marcar rango</translation>
    </message>
    <message>
        <source>Check to play with Global parameters on the Keyboard</source>
        <translation>Marcar para tocar con los parámetros globales en el teclado</translation>
    </message>
    <message>
        <source>Click to choose curve type</source>
        <translation>Clic para elegir el tipo de curva</translation>
    </message>
    <message>
        <source>Clicking on an Instrument or Preset displays the data table and not a zone layout </source>
        <translation>Al pulsar un instrumento o preset se muestra la tabla de datos y no la disposición de zonas </translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Close Sf2</source>
        <translation>Cerrar Sf2</translation>
    </message>
    <message>
        <source>Close file</source>
        <translation>Cerrar archivo</translation>
    </message>
    <message>
        <source>Coarse Tune</source>
        <translation>Afinación gruesa</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compresión</translation>
    </message>
    <message>
        <source>Concave: Negative Bipolar</source>
        <translation>Cóncava: Negativa bipolar</translation>
    </message>
    <message>
        <source>Concave: Negative Unipolar</source>
        <translation>Cóncava: Negativa unipolar</translation>
    </message>
    <message>
        <source>Concave: Positive Bipolar</source>
        <translation>Cóncava: Positiva bipolar</translation>
    </message>
    <message>
        <source>Concave: Positive Unipolar</source>
        <translation>Cóncava: Positiva unipolar</translation>
    </message>
    <message>
        <source>Continue after release</source>
        <translation>Continuar tras soltar</translation>
    </message>
    <message>
        <source>Convert all samples to 44100 Hz</source>
        <translation>Convertir todas las muestras a 44100 Hz</translation>
    </message>
    <message>
        <source>Convex: Negative Bipolar</source>
        <translation>Convexa: Negativa bipolar</translation>
    </message>
    <message>
        <source>Convex: Negative Unipolar</source>
        <translation>Convexa: Negativa unipolar</translation>
    </message>
    <message>
        <source>Convex: Positive Bipolar</source>
        <translation>Convexa: Positiva bipolar</translation>
    </message>
    <message>
        <source>Convex: Positive Unipolar</source>
        <translation>Convexa: Positiva unipolar</translation>
    </message>
    <message>
        <source>Cop&amp;y Presets</source>
        <translation>Cop&amp;iar presets</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copy Presets</source>
        <translation>Copiar presets</translation>
    </message>
    <message>
        <source>Copy Sa&amp;mples</source>
        <translation>Copiar &amp;muestras</translation>
    </message>
    <message>
        <source>Copy Samples</source>
        <translation>Copiar muestras</translation>
    </message>
    <message>
        <source>Copy and paste Presets</source>
        <translation>Copiar y pegar presets</translation>
    </message>
    <message>
        <source>Copy presets from</source>
        <translation>Copiar presets de</translation>
    </message>
    <message>
        <source>Copy/paste &amp;Samples</source>
        <translation>Copiar/pegar &amp;muestras</translation>
    </message>
    <message>
        <source>Copy/paste P&amp;resets</source>
        <translation>Copiar/pegar p&amp;resets</translation>
    </message>
    <message>
        <source>Copy/paste Presets</source>
        <translation>Copiar/pegar presets</translation>
    </message>
    <message>
        <source>Copy/paste Samples</source>
        <translation>Copiar/pegar muestras</translation>
    </message>
    <message>
        <source>Correction</source>
        <translation>Corrección</translation>
    </message>
    <message>
        <source>Could not update sample</source>
        <translation>No se pudo actualizar la muestra</translation>
    </message>
    <message>
        <source>Create a new (new name)</source>
        <translation>Crear uno nuevo (nuevo nombre)</translation>
    </message>
    <message>
        <source>Create new Splits (from Samples)</source>
        <translation>Crear nuevas divisiones (de muestras)</translation>
    </message>
    <message>
        <source>Create unique file names</source>
        <translation>Crear nombres de archivo únicos</translation>
    </message>
    <message>
        <source>Current position:</source>
        <translation>Posición actual:</translation>
    </message>
    <message>
        <source>Custom Features</source>
        <translation>Funciones propias</translation>
    </message>
    <message>
        <source>Custom features are supported by ALL products in the Brivane series. Other programs should be capable of ignoring these features.</source>
        <translation>Las funciones propias las admiten TODOS los productos de la serie Brivane. Otros programas deberían poder ignorarlas.</translation>
    </message>
    <message>
        <source>DLS</source>
        <translation>DLS</translation>
    </message>
    <message>
        <source>Decay</source>
        <translation>Caída</translation>
    </message>
    <message>
        <source>Default modulator.</source>
        <translation>Modulador predeterminado.</translation>
    </message>
    <message>
        <source>Default modulators</source>
        <translation>Moduladores predeterminados</translation>
    </message>
    <message>
        <source>Define input and output ports</source>
        <translation>Puertos de entrada y salida</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Retardo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Delete modulator</source>
        <translation>Eliminar modulador</translation>
    </message>
    <message>
        <source>Delete silence</source>
        <translation>Eliminar silencio</translation>
    </message>
    <message>
        <source>Delete split</source>
        <translation>Eliminar división</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>Detectar</translation>
    </message>
    <message>
        <source>Distribute over all keys</source>
        <translation>Repartir por todas las teclas</translation>
    </message>
    <message>
        <source>Do not move</source>
        <translation>No mover</translation>
    </message>
    <message>
        <source>Double-click to edit cell, right-click to see the sample used.</source>
        <translation>Doble clic para editar la celda, clic derecho para ver la muestra usada.</translation>
    </message>
    <message>
        <source>Draw with the mouse to define a key range</source>
        <translation>Dibuja con el ratón para definir un rango de teclas</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Edit Instrument Generators</source>
        <translation>Editar generadores del instrumento</translation>
    </message>
    <message>
        <source>Edit modulators</source>
        <translation>Editar moduladores</translation>
    </message>
    <message>
        <source>Edit multiple instruments</source>
        <translation>Editar varios instrumentos</translation>
    </message>
    <message>
        <source>Edit name</source>
        <translation>Editar nombre</translation>
    </message>
    <message>
        <source>Edit sample name</source>
        <translation>Editar nombre de la muestra</translation>
    </message>
    <message>
        <source>Edit split region</source>
        <translation>Editar región de divisiones</translation>
    </message>
    <message>
        <source>Edit text</source>
        <translation>Editar texto</translation>
    </message>
    <message>
        <source>Equalizer</source>
        <translation>Ecualizador</translation>
    </message>
    <message>
        <source>Erase value</source>
        <translation>Borrar valor</translation>
    </message>
    <message>
        <source>Example envelope for a note that stays in sustain for </source>
        <translation>Envolvente de ejemplo para una nota que se mantiene en sostenido durante </translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>Exists. </source>
        <translation>Existe. </translation>
    </message>
    <message>
        <source>Exists. Default modulator.</source>
        <translation>Existe. Modulador predeterminado.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Export WAV file</source>
        <translation>Exportar archivo WAV</translation>
    </message>
    <message>
        <source>Export note names</source>
        <translation>Exportar nombres de notas</translation>
    </message>
    <message>
        <source>Export the sample as an audio file</source>
        <translation>Exportar la muestra como archivo de audio</translation>
    </message>
    <message>
        <source>FFT analysis to find root key</source>
        <translation>Análisis FFT para hallar la nota raíz</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>Info del archivo</translation>
    </message>
    <message>
        <source>File Open and Save dialogs</source>
        <translation>Diálogos de abrir y guardar</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Find and remove duplicate samples</source>
        <translation>Buscar y quitar muestras duplicadas</translation>
    </message>
    <message>
        <source>Find link</source>
        <translation>Buscar enlace</translation>
    </message>
    <message>
        <source>Find missing link</source>
        <translation>Buscar el enlace que falta</translation>
    </message>
    <message>
        <source>Fine Tune</source>
        <translation>Afinación fina</translation>
    </message>
    <message>
        <source>Fine tune</source>
        <translation>Afinación fina</translation>
    </message>
    <message>
        <source>Fix Left/Right links for stereo samples</source>
        <translation>Corregir enlaces izquierda/derecha de muestras estéreo</translation>
    </message>
    <message>
        <source>Flat</source>
        <translation>Plano</translation>
    </message>
    <message>
        <source>Focus on Keyboard (for PC keys)</source>
        <translation>Enfocar el teclado (teclas del PC)</translation>
    </message>
    <message>
        <source>Focus on Treeview</source>
        <translation>Enfocar el árbol</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frecuencia</translation>
    </message>
    <message>
        <source>Frequency spectrum</source>
        <translation>Espectro de frecuencias</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Desde</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Desde:</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>Generador</translation>
    </message>
    <message>
        <source>Generator target</source>
        <translation>Destino (generador)</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>Go back to previous node</source>
        <translation>Volver al nodo anterior</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>Ir a</translation>
    </message>
    <message>
        <source>Go to (or double-click)</source>
        <translation>Ir a (o doble clic)</translation>
    </message>
    <message>
        <source>Go to Audio Samples</source>
        <translation>Ir a las muestras de audio</translation>
    </message>
    <message>
        <source>Go to Instruments</source>
        <translation>Ir a los instrumentos</translation>
    </message>
    <message>
        <source>Go to Presets</source>
        <translation>Ir a los presets</translation>
    </message>
    <message>
        <source>Go to linked node</source>
        <translation>Ir al nodo enlazado</translation>
    </message>
    <message>
        <source>Go to this sample</source>
        <translation>Ir a esta muestra</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>Mantenimiento</translation>
    </message>
    <message>
        <source>IO Ports</source>
        <translation>Puertos E/S</translation>
    </message>
    <message>
        <source>Import Definitions file</source>
        <translation>Importar archivo de definiciones</translation>
    </message>
    <message>
        <source>Import WAV file</source>
        <translation>Importar archivo WAV</translation>
    </message>
    <message>
        <source>Import an audio file to replace this one</source>
        <translation>Importar un archivo de audio para reemplazar este</translation>
    </message>
    <message>
        <source>In the loop region (clear it)</source>
        <translation>En la zona del bucle (vaciarla)</translation>
    </message>
    <message>
        <source>Instructions: Define the region by drawing with the mouse in the keyboard above. Use the RIGHT button to assign a root key.Press the "Distribute over all keys" button to assign all samples equally spaced to the range defined by "From" and "To".Leave "To" less than or equal to "From" to make the step equal to 1 key.</source>
        <translation>Instrucciones: define la región dibujando con el ratón en el teclado de arriba. Usa el botón DERECHO para asignar una nota raíz.Pulsa "Repartir por todas las teclas" para asignar todas las muestras a intervalos iguales en el rango definido por "Desde" y "Hasta".Deja "Hasta" menor o igual que "Desde" para que el paso sea de 1 tecla.</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrumento</translation>
    </message>
    <message>
        <source>Instruments</source>
        <translation>Instrumentos</translation>
    </message>
    <message>
        <source>Invalid characters in a file name:</source>
        <translation>Caracteres no válidos en un nombre de archivo:</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>Keep notes playing</source>
        <translation>Mantener las notas sonando</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Key range</source>
        <translation>Rango de teclas</translation>
    </message>
    <message>
        <source>Key to D.</source>
        <translation>Tecla a C.</translation>
    </message>
    <message>
        <source>Key to H.</source>
        <translation>Tecla a M.</translation>
    </message>
    <message>
        <source>Keyboard layout</source>
        <translation>Distribución del teclado</translation>
    </message>
    <message>
        <source>Keys and Velocity</source>
        <translation>Teclas y velocidad</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Latency:</source>
        <translation>Latencia:</translation>
    </message>
    <message>
        <source>Length (samples)</source>
        <translation>Longitud (muestras)</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Duración:</translation>
    </message>
    <message>
        <source>Let Zelto find a suitable range</source>
        <translation>Deja que Zelto busque un rango adecuado</translation>
    </message>
    <message>
        <source>Linear curves:</source>
        <translation>Curvas lineales:</translation>
    </message>
    <message>
        <source>Linear: Negative Bipolar</source>
        <translation>Lineal: Negativa bipolar</translation>
    </message>
    <message>
        <source>Linear: Negative Unipolar</source>
        <translation>Lineal: Negativa unipolar</translation>
    </message>
    <message>
        <source>Linear: Positive Bipolar</source>
        <translation>Lineal: Positiva bipolar</translation>
    </message>
    <message>
        <source>Linear: Positive Unipolar</source>
        <translation>Lineal: Positiva unipolar</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Enlace</translation>
    </message>
    <message>
        <source>Link node</source>
        <translation>Nodo enlazado</translation>
    </message>
    <message>
        <source>List is empty</source>
        <translation>La lista está vacía</translation>
    </message>
    <message>
        <source>Locate &gt;</source>
        <translation>Buscar &gt;</translation>
    </message>
    <message>
        <source>Log Y-scale</source>
        <translation>Escala Y logarítmica</translation>
    </message>
    <message>
        <source>Loop S-E</source>
        <translation>Bucle I-F</translation>
    </message>
    <message>
        <source>Loop end</source>
        <translation>Fin del bucle</translation>
    </message>
    <message>
        <source>Loop off</source>
        <translation>Bucle desactivado</translation>
    </message>
    <message>
        <source>Loop on</source>
        <translation>Bucle activado</translation>
    </message>
    <message>
        <source>Loop overlay</source>
        <translation>Superponer el bucle</translation>
    </message>
    <message>
        <source>Loop points</source>
        <translation>Puntos de bucle</translation>
    </message>
    <message>
        <source>Loop start</source>
        <translation>Inicio del bucle</translation>
    </message>
    <message>
        <source>Loop undef (see Global)</source>
        <translation>Bucle no definido (ver Global)</translation>
    </message>
    <message>
        <source>Loop?</source>
        <translation>¿Bucle?</translation>
    </message>
    <message>
        <source>Looped</source>
        <translation>En bucle</translation>
    </message>
    <message>
        <source>Low Pass Filter</source>
        <translation>Filtro paso bajo</translation>
    </message>
    <message>
        <source>MIDI file:</source>
        <translation>Archivo MIDI:</translation>
    </message>
    <message>
        <source>Main curve type</source>
        <translation>Tipo de curva principal</translation>
    </message>
    <message>
        <source>Main output volume</source>
        <translation>Volumen de salida principal</translation>
    </message>
    <message>
        <source>Make all samples have the same rate</source>
        <translation>Dar a todas las muestras la misma frecuencia</translation>
    </message>
    <message>
        <source>Manage Snapshot files</source>
        <translation>Gestionar archivos de instantánea</translation>
    </message>
    <message>
        <source>Maximum value (no clipping)</source>
        <translation>Valor máximo (sin recorte)</translation>
    </message>
    <message>
        <source>Mean value (with clipping)</source>
        <translation>Valor medio (con recorte)</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Middle C is C3</source>
        <translation>El Do central es C3</translation>
    </message>
    <message>
        <source>Middle C is C3 (range C-2 to C8)</source>
        <translation>El Do central es C3 (de C-2 a C8)</translation>
    </message>
    <message>
        <source>Middle C is C5</source>
        <translation>El Do central es C5</translation>
    </message>
    <message>
        <source>Middle C is C5 (range C0 to C10)</source>
        <translation>El Do central es C5 (de C0 a C10)</translation>
    </message>
    <message>
        <source>Midi Program</source>
        <translation>Programa MIDI</translation>
    </message>
    <message>
        <source>Mod Envelope</source>
        <translation>Envolvente de modulación</translation>
    </message>
    <message>
        <source>Mod LFO</source>
        <translation>LFO de modulación</translation>
    </message>
    <message>
        <source>Modulator curve types (Response vs Controller value)</source>
        <translation>Tipos de curva del modulador (respuesta frente al valor del controlador)</translation>
    </message>
    <message>
        <source>Modulators</source>
        <translation>Moduladores</translation>
    </message>
    <message>
        <source>More functions ...</source>
        <translation>Más funciones ...</translation>
    </message>
    <message>
        <source>Move split</source>
        <translation>Mover división</translation>
    </message>
    <message>
        <source>Move to new silent region</source>
        <translation>Mover a la nueva zona de silencio</translation>
    </message>
    <message>
        <source>Move towards end</source>
        <translation>Mover hacia el final</translation>
    </message>
    <message>
        <source>Move values to the global split</source>
        <translation>Mover los valores a la división global</translation>
    </message>
    <message>
        <source>Move your mouse</source>
        <translation>Mueve el ratón</translation>
    </message>
    <message>
        <source>Multi edit</source>
        <translation>Edición múltiple</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>NINGUNA</translation>
    </message>
    <message>
        <source>NOTE: Default modulators are NEVER stored in a SoundFont by default. The synthesizer engine is responsible for creating and implementing them during playback. Thus, you cannot DELETE a default modulator, you can only NULLIFY it by creating an instance of it with the Amount set to zero.</source>
        <translation>NOTA: los moduladores predeterminados NUNCA se guardan en un SoundFont. El motor del sintetizador se encarga de crearlos y aplicarlos durante la reproducción. Por eso no se puede ELIMINAR un modulador predeterminado, solo ANULARLO creando una instancia con la cantidad a cero.</translation>
    </message>
    <message>
        <source>NOTE: NON-REAL-TIME targets may not be supported  by your  synth</source>
        <translation>NOTA: puede que tu sintetizador no admita destinos que NO SON EN TIEMPO REAL</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Ne&amp;w Instrument</source>
        <translation>Nuevo inst&amp;rumento</translation>
    </message>
    <message>
        <source>Negative Bipolar</source>
        <translation>Negativa bipolar</translation>
    </message>
    <message>
        <source>Negative Unipolar</source>
        <translation>Negativa unipolar</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>New &amp;Layers</source>
        <translation>Nuevas &amp;capas</translation>
    </message>
    <message>
        <source>New Instrument</source>
        <translation>Nuevo instrumento</translation>
    </message>
    <message>
        <source>New Instrument Splits</source>
        <translation>Nuevas divisiones del instrumento</translation>
    </message>
    <message>
        <source>New Layers</source>
        <translation>Nuevas capas</translation>
    </message>
    <message>
        <source>New Prese&amp;t</source>
        <translation>Nuevo prese&amp;t</translation>
    </message>
    <message>
        <source>New Preset</source>
        <translation>Nuevo preset</translation>
    </message>
    <message>
        <source>New Preset Layers</source>
        <translation>Nuevas capas del preset</translation>
    </message>
    <message>
        <source>New S&amp;plits</source>
        <translation>Nuevas &amp;divisiones</translation>
    </message>
    <message>
        <source>New Splits</source>
        <translation>Nuevas divisiones</translation>
    </message>
    <message>
        <source>New file</source>
        <translation>Nuevo archivo</translation>
    </message>
    <message>
        <source>New file name</source>
        <translation>Nombre del nuevo archivo</translation>
    </message>
    <message>
        <source>New file name for SoundFont</source>
        <translation>Nombre del nuevo archivo SoundFont</translation>
    </message>
    <message>
        <source>New root</source>
        <translation>Nueva nota raíz</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Valor nuevo</translation>
    </message>
    <message>
        <source>Newer Snapshot files exist for this SoundFont! Read one now?</source>
        <translation>¡Existen instantáneas más recientes de este SoundFont! ¿Leer una ahora?</translation>
    </message>
    <message>
        <source>Next -&gt;</source>
        <translation>Sig -&gt;</translation>
    </message>
    <message>
        <source>Next preset</source>
        <translation>Preset siguiente</translation>
    </message>
    <message>
        <source>Next sample</source>
        <translation>Muestra siguiente</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>No sample data found for split</source>
        <translation>No se encontraron datos de muestra para la división</translation>
    </message>
    <message>
        <source>No sample data found for split!</source>
        <translation>¡No se encontraron datos de muestra para la división!</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>Normal (safe and quick)</source>
        <translation>Normal (seguro y rápido)</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>Normalizar</translation>
    </message>
    <message>
        <source>Not Defined</source>
        <translation>No definido</translation>
    </message>
    <message>
        <source>Not in list.</source>
        <translation>No está en la lista.</translation>
    </message>
    <message>
        <source>Not in list.Default modulator.</source>
        <translation>No está en la lista.Modulador predeterminado.</translation>
    </message>
    <message>
        <source>Not used</source>
        <translation>No usado</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Octave 1</source>
        <translation>Octava 1</translation>
    </message>
    <message>
        <source>Octave 2</source>
        <translation>Octava 2</translation>
    </message>
    <message>
        <source>Octave 3</source>
        <translation>Octava 3</translation>
    </message>
    <message>
        <source>Octave 4</source>
        <translation>Octava 4</translation>
    </message>
    <message>
        <source>Octave 5</source>
        <translation>Octava 5</translation>
    </message>
    <message>
        <source>Octave 6</source>
        <translation>Octava 6</translation>
    </message>
    <message>
        <source>Octave 7</source>
        <translation>Octava 7</translation>
    </message>
    <message>
        <source>Octave 8</source>
        <translation>Octava 8</translation>
    </message>
    <message>
        <source>Octave 9</source>
        <translation>Octava 9</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Valor antiguo</translation>
    </message>
    <message>
        <source>On Exit: always ask to save workspace if it has changed</source>
        <translation>Al salir: preguntar siempre si guardar el espacio de trabajo si ha cambiado</translation>
    </message>
    <message>
        <source>Only</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Abrir archivo</translation>
    </message>
    <message>
        <source>Open MIDI file</source>
        <translation>Abrir archivo MIDI</translation>
    </message>
    <message>
        <source>Open a Snapshot file</source>
        <translation>Abrir un archivo de instantánea</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Orig. Root Sort</source>
        <translation>Ordenar por raíz orig.</translation>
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
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Pitch Shifting method</source>
        <translation>Método de transposición</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Play MIDI</source>
        <translation>Reproducir MIDI</translation>
    </message>
    <message>
        <source>Play all layers</source>
        <translation>Tocar todas las capas</translation>
    </message>
    <message>
        <source>Play all splits</source>
        <translation>Tocar todas las divisiones</translation>
    </message>
    <message>
        <source>Play as stereo</source>
        <translation>Reproducir en estéreo</translation>
    </message>
    <message>
        <source>Play calibration sine</source>
        <translation>Reproducir el seno de calibración</translation>
    </message>
    <message>
        <source>Play keyboard using this chord:</source>
        <translation>Tocar el teclado con este acorde:</translation>
    </message>
    <message>
        <source>Play on virtual keyboard with mouse or PC keys</source>
        <translation>Toca el teclado virtual con el ratón o las teclas del PC</translation>
    </message>
    <message>
        <source>Play to File</source>
        <translation>Reproducir a archivo</translation>
    </message>
    <message>
        <source>Play to Speakers</source>
        <translation>Reproducir en altavoces</translation>
    </message>
    <message>
        <source>Play using global layer</source>
        <translation>Tocar con la capa global</translation>
    </message>
    <message>
        <source>Play using global split</source>
        <translation>Tocar con la división global</translation>
    </message>
    <message>
        <source>Positive Bipolar</source>
        <translation>Positiva bipolar</translation>
    </message>
    <message>
        <source>Positive Unipolar</source>
        <translation>Positiva unipolar</translation>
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
        <translation>Intro para aceptar, Esc para cancelar</translation>
    </message>
    <message>
        <source>Prev node</source>
        <translation>Nodo ant.</translation>
    </message>
    <message>
        <source>Previous preset</source>
        <translation>Preset anterior</translation>
    </message>
    <message>
        <source>Previous sample</source>
        <translation>Muestra anterior</translation>
    </message>
    <message>
        <source>Pu&amp;rge unused items</source>
        <translation>&amp;Depurar elementos sin uso</translation>
    </message>
    <message>
        <source>PulseAudio devices</source>
        <translation>Dispositivos PulseAudio</translation>
    </message>
    <message>
        <source>PulseAudio volume</source>
        <translation>Volumen de PulseAudio</translation>
    </message>
    <message>
        <source>Purge Instrument Generators</source>
        <translation>Depurar generadores de instrumentos</translation>
    </message>
    <message>
        <source>Purge unused items</source>
        <translation>Depurar elementos sin uso</translation>
    </message>
    <message>
        <source>Rate (Hz)</source>
        <translation>Frecuencia (Hz)</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Reassign</source>
        <translation>Reasignar</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Liberación</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Remove all values for selected parameter</source>
        <translation>Quitar todos los valores del parámetro elegido</translation>
    </message>
    <message>
        <source>Remove default values</source>
        <translation>Quitar los valores predeterminados</translation>
    </message>
    <message>
        <source>Remove link</source>
        <translation>Quitar enlace</translation>
    </message>
    <message>
        <source>Remove loop</source>
        <translation>Quitar el bucle</translation>
    </message>
    <message>
        <source>Remove or change link</source>
        <translation>Quitar o cambiar el enlace</translation>
    </message>
    <message>
        <source>Remove redundant/unused generators from all splits</source>
        <translation>Quitar generadores redundantes o sin uso de todas las divisiones</translation>
    </message>
    <message>
        <source>Remove unused items (Samples and Instruments)</source>
        <translation>Quitar elementos no usados (muestras e instrumentos)</translation>
    </message>
    <message>
        <source>Replace samples</source>
        <translation>Reemplazar muestras</translation>
    </message>
    <message>
        <source>Replace samples for Instrument Splits</source>
        <translation>Reemplazar las muestras de las divisiones</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Resonance</source>
        <translation>Resonancia</translation>
    </message>
    <message>
        <source>Root Key</source>
        <translation>Nota raíz</translation>
    </message>
    <message>
        <source>Root key</source>
        <translation>Nota raíz</translation>
    </message>
    <message>
        <source>S&amp;etup</source>
        <translation>Con&amp;figuración</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Muestra</translation>
    </message>
    <message>
        <source>Sample parameters</source>
        <translation>Parámetros de la muestra</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Frecuencia de muestreo</translation>
    </message>
    <message>
        <source>Sample's own root key</source>
        <translation>Nota raíz de la muestra</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Muestras</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Save  stereo pair</source>
        <translation>Guardar el par estéreo</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Guardar &amp;como...</translation>
    </message>
    <message>
        <source>Save &amp;Presets as files</source>
        <translation>Guardar &amp;presets como archivos</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Save QuikPacked</source>
        <translation>Guardar QuikPacked</translation>
    </message>
    <message>
        <source>Save a Snapshot</source>
        <translation>Guardar una instantánea</translation>
    </message>
    <message>
        <source>Save as Definitions file</source>
        <translation>Guardar como archivo de definiciones</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Guardar como...</translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation>Guardar cambios</translation>
    </message>
    <message>
        <source>Save changes to current modulator?</source>
        <translation>¿Guardar los cambios del modulador actual?</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>¿Guardar los cambios?</translation>
    </message>
    <message>
        <source>Save list of Presets (as text)</source>
        <translation>Guardar lista de presets (como texto)</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Guardar en archivo</translation>
    </message>
    <message>
        <source>Secondary MIDI controller </source>
        <translation>Controlador MIDI secundario </translation>
    </message>
    <message>
        <source>Secondary curve type</source>
        <translation>Tipo de curva secundaria</translation>
    </message>
    <message>
        <source>Sel</source>
        <translation>Sel</translation>
    </message>
    <message>
        <source>Select Audio output port:</source>
        <translation>Elija la salida de audio:</translation>
    </message>
    <message>
        <source>Select Default SoundFont</source>
        <translation>Elegir el SoundFont predeterminado</translation>
    </message>
    <message>
        <source>Select Instrument</source>
        <translation>Elegir instrumento</translation>
    </message>
    <message>
        <source>Select MIDI input port for keyboard</source>
        <translation>Elegir el puerto de entrada MIDI para el teclado</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Select all with old value</source>
        <translation>Elegir los que tienen el valor antiguo</translation>
    </message>
    <message>
        <source>Select audio sample to assign</source>
        <translation>Elija la muestra de audio a asignar</translation>
    </message>
    <message>
        <source>Select audio sample to link to</source>
        <translation>Elija la muestra de audio a enlazar</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Select preset:</source>
        <translation>Seleccionar preset:</translation>
    </message>
    <message>
        <source>Select split from keyboard (note and velocity)</source>
        <translation>Elegir la división desde el teclado (nota y velocidad)</translation>
    </message>
    <message>
        <source>Set CC vlaue</source>
        <translation>Fijar el valor CC</translation>
    </message>
    <message>
        <source>Set root and correction to calculated  values</source>
        <translation>Fijar nota raíz y corrección a los valores calculados</translation>
    </message>
    <message>
        <source>Set root key to key range</source>
        <translation>Fijar la nota raíz según el rango</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Show Duplicate Samples</source>
        <translation>Mostrar muestras duplicadas</translation>
    </message>
    <message>
        <source>Show SoundFonts side by side</source>
        <translation>Mostrar los SoundFont lado a lado</translation>
    </message>
    <message>
        <source>Show default modulators</source>
        <translation>Mostrar los moduladores predeterminados</translation>
    </message>
    <message>
        <source>Show default values</source>
        <translation>Mostrar los valores predeterminados</translation>
    </message>
    <message>
        <source>Show hint</source>
        <translation>Mostrar sugerencia</translation>
    </message>
    <message>
        <source>Show hints</source>
        <translation>Mostrar sugerencias</translation>
    </message>
    <message>
        <source>Show only unused</source>
        <translation>Mostrar solo los no usados</translation>
    </message>
    <message>
        <source>Show wave data</source>
        <translation>Mostrar la forma de onda</translation>
    </message>
    <message>
        <source>Single key</source>
        <translation>Tecla única</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tam.</translation>
    </message>
    <message>
        <source>Skip the Preset</source>
        <translation>Omitir el preset</translation>
    </message>
    <message>
        <source>Smooth loop</source>
        <translation>Bucle suave</translation>
    </message>
    <message>
        <source>Sn&amp;apshot</source>
        <translation>Inst&amp;antánea</translation>
    </message>
    <message>
        <source>Sort the samples in order of increasing original root key</source>
        <translation>Ordenar las muestras por nota raíz original creciente</translation>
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
        <translation>Información del archivo SoundFont</translation>
    </message>
    <message>
        <source>Source primary MIDI controller</source>
        <translation>Controlador MIDI primario</translation>
    </message>
    <message>
        <source>Split override</source>
        <translation>Sustitución de la división</translation>
    </message>
    <message>
        <source>Split parameters</source>
        <translation>Parámetros de la división</translation>
    </message>
    <message>
        <source>Split's overriding root key</source>
        <translation>Nota raíz que impone la división</translation>
    </message>
    <message>
        <source>Start Offset</source>
        <translation>Desplazamiento inicial</translation>
    </message>
    <message>
        <source>Start offset</source>
        <translation>Desplazamiento de inicio</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Estadísticas</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stop Offset</source>
        <translation>Desplazamiento final</translation>
    </message>
    <message>
        <source>Stop offset</source>
        <translation>Desplazamiento de fin</translation>
    </message>
    <message>
        <source>Suggest a key range</source>
        <translation>Sugerir un rango de teclas</translation>
    </message>
    <message>
        <source>Suggest a range</source>
        <translation>Sugerir un rango</translation>
    </message>
    <message>
        <source>Sustain level</source>
        <translation>Nivel de sostenido</translation>
    </message>
    <message>
        <source>Switch curves:</source>
        <translation>Curvas de conmutación:</translation>
    </message>
    <message>
        <source>Switch: Negative Bipolar</source>
        <translation>Conmutador: Negativa bipolar</translation>
    </message>
    <message>
        <source>Switch: Negative Unipolar</source>
        <translation>Conmutador: Negativa unipolar</translation>
    </message>
    <message>
        <source>Switch: Positive Bipolar</source>
        <translation>Conmutador: Positiva bipolar</translation>
    </message>
    <message>
        <source>Switch: Positive Unipolar</source>
        <translation>Conmutador: Positiva unipolar</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Sincronizar</translation>
    </message>
    <message>
        <source>Synth Engine</source>
        <translation>Motor de síntesis</translation>
    </message>
    <message>
        <source>System Default devices</source>
        <translation>Dispositivos del sistema</translation>
    </message>
    <message>
        <source>TRK</source>
        <translation>PIS</translation>
    </message>
    <message>
        <source>The number of samples is too large for the range.</source>
        <translation>El número de muestras es demasiado grande para el rango.</translation>
    </message>
    <message>
        <source>These can not be directly changed here</source>
        <translation>No se pueden cambiar directamente aquí</translation>
    </message>
    <message>
        <source>This modulator is badly designed in Brivane specification Version 2.01!
The use of velocity as a secondary switch is not recommended and not used in Brivane.

The recommendeation is that you NULLIFY the default and create your own without any secondary controller!

In Brivane specification Version 2.04 this has been removed. (Press [Ignore] to hide this message for the rest of the session.)</source>
        <translation>¡Este modulador está mal diseñado en la especificación Brivane versión 2.01!
No se recomienda usar la velocidad como interruptor secundario y Brivane no lo usa.

Se recomienda ANULAR el predeterminado y crear uno propio sin controlador secundario.

En la especificación Brivane versión 2.04 se ha eliminado. (Pulsa [Ignorar] para ocultar este mensaje durante el resto de la sesión.)</translation>
    </message>
    <message>
        <source>Time / s </source>
        <translation>Tiempo / s </translation>
    </message>
    <message>
        <source>To</source>
        <translation>Hasta</translation>
    </message>
    <message>
        <source>To linked stereo sample also</source>
        <translation>También a la muestra estéreo enlazada</translation>
    </message>
    <message>
        <source>To use PC keyboard keys for playing</source>
        <translation>Para tocar con las teclas del PC</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Hasta:</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Herramientas</translation>
    </message>
    <message>
        <source>Trim linked stereo sample also</source>
        <translation>Recortar también la muestra estéreo enlazada</translation>
    </message>
    <message>
        <source>Trim to loop</source>
        <translation>Recortar al bucle</translation>
    </message>
    <message>
        <source>Tune</source>
        <translation>Afinación</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Undo (before SoundFont update only!)</source>
        <translation>Deshacer (¡solo antes de actualizar el SoundFont!)</translation>
    </message>
    <message>
        <source>Unselect all</source>
        <translation>Deseleccionar todo</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Update Sample wave data with changes</source>
        <translation>Actualizar los datos de audio con los cambios</translation>
    </message>
    <message>
        <source>Update SoundFont with changes</source>
        <translation>Actualizar el SoundFont con los cambios</translation>
    </message>
    <message>
        <source>Update modulator with changes</source>
        <translation>Actualizar el modulador con los cambios</translation>
    </message>
    <message>
        <source>Use JACK</source>
        <translation>Usar JACK</translation>
    </message>
    <message>
        <source>Use PulseAudio</source>
        <translation>Usar PulseAudio</translation>
    </message>
    <message>
        <source>Use Samples or Splits?</source>
        <translation>¿Usar muestras o divisiones?</translation>
    </message>
    <message>
        <source>Use System Default</source>
        <translation>Usar la salida del sistema</translation>
    </message>
    <message>
        <source>Use current SoundFont in all tracks</source>
        <translation>Usar el SoundFont actual en todas las pistas</translation>
    </message>
    <message>
        <source>Use existing Instrument</source>
        <translation>Usar el instrumento existente</translation>
    </message>
    <message>
        <source>Use existing Splits</source>
        <translation>Usar las divisiones existentes</translation>
    </message>
    <message>
        <source>Use first free Bank</source>
        <translation>Usar el primer banco libre</translation>
    </message>
    <message>
        <source>Use instruments in</source>
        <translation>Usar los instrumentos de</translation>
    </message>
    <message>
        <source>Use mouse wheel to set velocity</source>
        <translation>La rueda del ratón fija la velocidad</translation>
    </message>
    <message>
        <source>Use next free Preset</source>
        <translation>Usar el siguiente preset libre</translation>
    </message>
    <message>
        <source>Use standard dialogs</source>
        <translation>Usar los diálogos estándar</translation>
    </message>
    <message>
        <source>Use vertical position to set velocity</source>
        <translation>La posición vertical fija la velocidad</translation>
    </message>
    <message>
        <source>Used by:</source>
        <translation>Usado por:</translation>
    </message>
    <message>
        <source>VOL</source>
        <translation>VOL</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Vel. to Modulation Env. Attack (2^AV/s)</source>
        <translation>Vel. a ataque env. modulación (2^AV/s)</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>Velocity range</source>
        <translation>Rango de velocidad</translation>
    </message>
    <message>
        <source>Velocity to Volume Env. Attack (2^AV/s)</source>
        <translation>Velocidad a ataque env. volumen (2^AV/s)</translation>
    </message>
    <message>
        <source>Vib LFO</source>
        <translation>LFO de vibrato</translation>
    </message>
    <message>
        <source>Vib LFO to Volume</source>
        <translation>LFO de vibrato al volumen</translation>
    </message>
    <message>
        <source>Vol Envelope</source>
        <translation>Envolvente de volumen</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>Volume
offset</source>
        <translation>Desplazamiento
de volumen</translation>
    </message>
    <message>
        <source>Wave data</source>
        <translation>Datos de onda</translation>
    </message>
    <message>
        <source>Wave data Loop overrides</source>
        <translation>Valores propios del bucle</translation>
    </message>
    <message>
        <source>Wave data overrides</source>
        <translation>Valores propios de datos de onda</translation>
    </message>
    <message>
        <source>When Bank:Preset already exists....</source>
        <translation>Si Banco:Preset ya existe....</translation>
    </message>
    <message>
        <source>When Instrument already exists....</source>
        <translation>Si el instrumento ya existe....</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Dónde</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>You have changed the root key but not yet saved it. Save now?</source>
        <translation>Has cambiado la nota raíz pero aún no la has guardado. ¿Guardarla ahora?</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>vacío</translation>
    </message>
</context>
</TS>
