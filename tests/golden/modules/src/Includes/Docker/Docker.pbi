; Docking panels of the editor.

IncludeFile "../Gadget.pbi"

;@desc A panel docked at one side
Structure Panel
  side.l ;@ 0 left, 1 right
EndStructure
