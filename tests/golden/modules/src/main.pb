; A small editor made of two modules.

;@desc Size of the undo buffer
#UndoSize = 32

; Written with "/", found beside the main file.
IncludeFile "Includes/Editor.pbi"
; Written on Windows: "\" and a name in other case than on disk.
IncludeFile "Modules\Bit.pb"
IncludeFile "MemDll.pbi"
IncludePath "lib/"
IncludeFile "Text.pbi"

;@desc Lines of the open document
Global Dim Lines.s(#UndoSize)
;@desc Rectangles of the window, a type of the system library
Dim Frames.RECT(4)
;@desc Marks set in the document, typed by a structure of this project
NewList Marks.main()

;@desc Entry point: shows the copyright line
Procedure Main()
  Protected Text$ = "&copy 2026 <Modules>"
  If Len(Text$) & 1
    Debug Text$
  EndIf
EndProcedure

Main()
