' A client of the formatter as integrators write them: late-bound through
' its ProgID. Reads the three zone lines from an ASCII file, one per line,
' and writes GetMRZResult's text into a Unicode file.
' Usage: cscript //nologo get_mrz_result.vbs LINES-FILE RESULT-FILE
Option Explicit
Dim fso, input, line1, line2, line3, formatter, text, output
Set fso = CreateObject("Scripting.FileSystemObject")
Set input = fso.OpenTextFile(WScript.Arguments(0), 1, False, 0)
line1 = input.ReadLine
line2 = input.ReadLine
line3 = input.ReadLine
input.Close
Set formatter = CreateObject("Tavlin.Tavliner")
text = formatter.GetMRZResult("", "", line1, line2, line3)
Set output = fso.CreateTextFile(WScript.Arguments(1), True, True)
output.Write text
output.Close
