; The editor. Its include lines name files beside it first.

IncludeFile "Docker/Docker.pbi"
; Not beside this file: found beside the main file.
IncludeFile "Shared.pbi"

;@desc Clears the editor
Procedure Reset()
  ClearList(Marks())
EndProcedure
