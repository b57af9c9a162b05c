window.SCRIVEL_SEARCH = {"root": "", "items": [
{"n":"Add","q":"Tally::Add","k":"procedure","u":"procedures/Tally.Add.html","s":"Adds a step to the count."},
{"n":"Bump","q":"Tally::Bump","k":"procedure","u":"procedures/Tally.Bump.html","s":"Adds one to the count."},
{"n":"Clamp","q":"Clamp","k":"procedure","u":"procedures/Clamp.html","s":""},
{"n":"Reset","q":"Reset","k":"procedure","u":"procedures/Reset.html","s":"Resets the count."},
{"n":"Twice","q":"Twice","k":"macro","u":"macros/Twice.html","s":""},
{"n":"OldPoint","q":"OldPoint","k":"structure","u":"structures/OldPoint.html","s":""},
{"n":"Point","q":"Point","k":"structure","u":"structures/Point.html","s":"Note that this one is prose, and so is a todo list."},
{"n":"Count","q":"Tally::Count","k":"variable","u":"variables/Tally.Count.html","s":""}
]};
