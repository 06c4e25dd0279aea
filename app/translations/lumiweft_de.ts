<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>TApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>TRegIniFile</name>
    <message>
        <source>Failed to create key %1: %2</source>
        <translation>Schlüssel %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Failed to create key %1: a folder of that name is in the way</source>
        <translation>Schlüssel %1 konnte nicht angelegt werden: ein Ordner dieses Namens ist im Weg</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read: %2</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged: the parts that could not be read are left out</source>
        <translation>Die Einstellungsdatei %1 ist beschädigt: was nicht gelesen werden konnte, bleibt außen vor</translation>
    </message>
    <message>
        <source>The settings file %1 could not be kept aside: %2</source>
        <translation>Die Einstellungsdatei %1 konnte nicht beiseitegelegt werden: %2</translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Ungültiger Datentyp für „%1“</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;: %2</source>
        <translation>Daten für „%1“ konnten nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Scheme %1: %2</source>
        <translation>Schema %1: %2</translation>
    </message>
</context>
<context>
    <name>TfmAbout</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Lumiweft - version %1</source>
        <translation>Lumiweft – Version %1</translation>
    </message>
    <message>
        <source>The only application whose icon took</source>
        <translation>Die einzige Anwendung, deren Symbol</translation>
    </message>
    <message>
        <source>  longer to make than the program itself.</source>
        <translation>  länger brauchte als das Programm selbst.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Quillmere</source>
        <translation>Copyright (C) 2026 Quillmere</translation>
    </message>
    <message>
        <source>Previously billed as:</source>
        <translation>Früher angekündigt als:</translation>
    </message>
    <message>
        <source>Now known as:</source>
        <translation>Heute bekannt als:</translation>
    </message>
    <message>
        <source>Yet another application whose functionality</source>
        <translation>Noch eine Anwendung, deren Funktionen</translation>
    </message>
    <message>
        <source>  has far exceeded its design specifications.</source>
        <translation>  den Entwurf weit hinter sich lassen.</translation>
    </message>
</context>
<context>
    <name>TfmDialog</name>
    <message>
        <source>In the future, do not show me this dialog box</source>
        <translation>Dieses Dialogfeld künftig nicht mehr zeigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TfmMain</name>
    <message>
        <source>Paste &amp;Colours</source>
        <translation>&amp;Farben einfügen</translation>
    </message>
    <message>
        <source>Blend in &amp;OKLab</source>
        <translation>In &amp;OKLab mischen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Colour &amp;Vision</source>
        <translation>&amp;Farbsehen</translation>
    </message>
    <message>
        <source>&amp;Normal Vision</source>
        <translation>&amp;Normales Sehen</translation>
    </message>
    <message>
        <source>&amp;Protanopia (no red cones)</source>
        <translation>&amp;Protanopie (keine Rotzapfen)</translation>
    </message>
    <message>
        <source>&amp;Deuteranopia (no green cones)</source>
        <translation>&amp;Deuteranopie (keine Grünzapfen)</translation>
    </message>
    <message>
        <source>&amp;Tritanopia (no blue cones)</source>
        <translation>&amp;Tritanopie (keine Blauzapfen)</translation>
    </message>
    <message>
        <source>&amp;Achromatopsia (no colour)</source>
        <translation>&amp;Achromatopsie (keine Farben)</translation>
    </message>
    <message>
        <source>&amp;Mark Low Contrast</source>
        <translation>Geringen &amp;Kontrast markieren</translation>
    </message>
    <message>
        <source>two colors, Color 1 to Color 3</source>
        <translation>zwei Farben, Farbe 1 bis Farbe 3</translation>
    </message>
    <message>
        <source>fan out, Color 1 to Color 3 and Color 4</source>
        <translation>auffächernd, Farbe 1 bis Farbe 3 und Farbe 4</translation>
    </message>
    <message>
        <source>interleaved, Color 1 to Color 3 and Color 2 to Color 4</source>
        <translation>verschränkt, Farbe 1 bis Farbe 3 und Farbe 2 bis Farbe 4</translation>
    </message>
    <message>
        <source>fan in, Color 1 and Color 2 to Color 3</source>
        <translation>zusammenlaufend, Farbe 1 und Farbe 2 bis Farbe 3</translation>
    </message>
    <message>
        <source>three colors, Color 1 to Color 2 to Color 3</source>
        <translation>drei Farben, Farbe 1 über Farbe 2 bis Farbe 3</translation>
    </message>
    <message>
        <source>unknown (%1), coloured as interleaved</source>
        <translation>unbekannt (%1), verschränkt gefärbt</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Type your text here</source>
        <translation>Geben Sie hier Ihren Text ein</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Puts the coloured text on the clipboard as HTML (Ctrl+C)</source>
        <translation>Legt den gefärbten Text als HTML in die Zwischenablage (Strg+C)</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Schema</translation>
    </message>
    <message>
        <source>Select a saved scheme</source>
        <translation>Ein gespeichertes Schema wählen</translation>
    </message>
    <message>
        <source>Add to schemes</source>
        <translation>Zu den Schemata hinzufügen</translation>
    </message>
    <message>
        <source>Keeps the colours and blend type under the name typed in the text box</source>
        <translation>Bewahrt die Farben und die Übergangsart unter dem Namen im Textfeld auf</translation>
    </message>
    <message>
        <source>Remove from schemes</source>
        <translation>Aus den Schemata entfernen</translation>
    </message>
    <message>
        <source>Removes the selected scheme</source>
        <translation>Entfernt das gewählte Schema</translation>
    </message>
    <message>
        <source>Save settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Stores the settings and the schemes</source>
        <translation>Speichert die Einstellungen und die Schemata</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Closes Lumiweft (Ctrl+X)</source>
        <translation>Schließt Lumiweft (Strg+X)</translation>
    </message>
    <message>
        <source>Space or Enter chooses the colour</source>
        <translation>Leertaste oder Eingabe wählt die Farbe</translation>
    </message>
    <message>
        <source>Space or Enter steps to the next blend type, Shift+Space to the previous one</source>
        <translation>Leertaste oder Eingabe schaltet zur nächsten Übergangsart, Umschalt+Leertaste zur vorigen</translation>
    </message>
    <message>
        <source>Contrast 10.00:1, 99999 below 4.5:1</source>
        <translation>Kontrast 10.00:1, 99999 unter 4.5:1</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Contrast: no text</source>
        <translation>Kontrast: kein Text</translation>
    </message>
    <message>
        <source>Contrast %1, %2 below %3</source>
        <translation>Kontrast %1, %2 unter %3</translation>
    </message>
    <message>
        <source>Blend type: </source>
        <translation>Übergangsart: </translation>
    </message>
    <message>
        <source>Lumiweft</source>
        <translation>Lumiweft</translation>
    </message>
    <message>
        <source>&amp;Lumiweft</source>
        <translation>&amp;Lumiweft</translation>
    </message>
    <message>
        <source>B&amp;ackground...</source>
        <translation>&amp;Hintergrund...</translation>
    </message>
    <message>
        <source>F&amp;ont...</source>
        <translation>&amp;Schrift...</translation>
    </message>
    <message>
        <source>&amp;Copy to clipboard</source>
        <translation>In die &amp;Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Show Tooltips</source>
        <translation>&amp;Tooltips zeigen</translation>
    </message>
    <message>
        <source>&amp;Confirmations Off</source>
        <translation>&amp;Keine Rückfragen</translation>
    </message>
    <message>
        <source>Save Se&amp;ttings on Exit</source>
        <translation>Einstellungen beim B&amp;eenden speichern</translation>
    </message>
    <message>
        <source>Use &lt;lumiweft&gt; Tag</source>
        <translation>&lt;lumiweft&gt;-Tag verwenden</translation>
    </message>
    <message>
        <source>Include &lt;font&gt; Settings</source>
        <translation>&lt;font&gt;-Einstellungen einfügen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Color 1</source>
        <translation>Farbe 1</translation>
    </message>
    <message>
        <source>Color 2</source>
        <translation>Farbe 2</translation>
    </message>
    <message>
        <source>Color 3</source>
        <translation>Farbe 3</translation>
    </message>
    <message>
        <source>Color 4</source>
        <translation>Farbe 4</translation>
    </message>
    <message>
        <source>Blend type</source>
        <translation>Übergangsart</translation>
    </message>
    <message>
        <source>This will save window positions, colors, link status, font settings, current text, and all schemes.<byte value="xd"/>
<byte value="xd"/>
Are you sure you want to do this?</source>
        <translation>Damit werden Fensterposition, Farben, Verknüpfung, Schrift, der aktuelle Text und alle Schemata gespeichert.<byte value="xd"/>
<byte value="xd"/>
Möchten Sie das wirklich tun?</translation>
    </message>
    <message>
        <source>The settings file as it was is kept as %1.</source>
        <translation>Die bisherige Einstellungsdatei ist als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>Confirm Action</source>
        <translation>Aktion bestätigen</translation>
    </message>
    <message>
        <source>Cannot add scheme with a blank name.</source>
        <translation>Ein Schema ohne Namen kann nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Too many color schemes.  Gee whiz.  There&apos;s no need to have 256 of these things.  Do yourself a favor and press the red minus sign a lot.  Thanks.</source>
        <translation>Zu viele Farbschemata.  Meine Güte.  Niemand braucht 256 davon.  Tun Sie sich einen Gefallen und drücken Sie oft auf das rote Minuszeichen.  Danke.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Output &amp;Format</source>
        <translation>&amp;Ausgabeformat</translation>
    </message>
    <message>
        <source>Merge Equal Neighbours</source>
        <translation>Gleiche Nachbarn zusammenfassen</translation>
    </message>
    <message>
        <source>Show Output &amp;Length</source>
        <translation>Ausgabe&amp;länge zeigen</translation>
    </message>
    <message>
        <source>%1: %2 characters, %3 bytes</source>
        <translation>%1: %2 Zeichen, %3 Bytes</translation>
    </message>
    <message>
        <source>Output length</source>
        <translation>Ausgabelänge</translation>
    </message>
    <message>
        <source>&amp;FONT Elements (HTML)</source>
        <translation>&amp;FONT-Elemente (HTML)</translation>
    </message>
    <message>
        <source>&amp;Span Elements (HTML)</source>
        <translation>&amp;Span-Elemente (HTML)</translation>
    </message>
    <message>
        <source>&amp;Accessible Spans (HTML)</source>
        <translation>&amp;Barrierefreie Spans (HTML)</translation>
    </message>
    <message>
        <source>CSS &amp;Gradient (HTML)</source>
        <translation>CSS-&amp;Verlauf (HTML)</translation>
    </message>
    <message>
        <source>&amp;BBCode</source>
        <translation>BB&amp;Code</translation>
    </message>
    <message>
        <source>&amp;MiniMessage</source>
        <translation>&amp;MiniMessage</translation>
    </message>
    <message>
        <source>Minecraft Am&amp;persand Codes</source>
        <translation>Minecraft-Am&amp;persand-Codes</translation>
    </message>
    <message>
        <source>Minecraft S&amp;ection Codes</source>
        <translation>Minecraft-S&amp;ection-Codes</translation>
    </message>
    <message>
        <source>Minecraft &amp;JSON Text</source>
        <translation>Minecraft-&amp;JSON-Text</translation>
    </message>
    <message>
        <source>ANSI &amp;Terminal (24-bit)</source>
        <translation>ANSI-&amp;Terminal (24 Bit)</translation>
    </message>
    <message>
        <source>ANSI Terminal (&amp;256 Colours)</source>
        <translation>ANSI-Terminal (&amp;256 Farben)</translation>
    </message>
</context>
</TS>
