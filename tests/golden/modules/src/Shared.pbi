; Helpers shared by all parts.

;@desc Size of the undo buffer in the shared helpers
#UndoSize = 64

;@desc Larger of two numbers
Macro Larger(a, b)
  ((a) > (b))
EndMacro
