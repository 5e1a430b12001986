"""The one error of the sample-data tool: a message for the user, no trace."""


class SampleDataError(Exception):
    pass
